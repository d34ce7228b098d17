#include "editor/unicode_text.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "support/utf8.hpp"

namespace mde::editor {

namespace {

// One bit per code point of the Basic Multilingual Plane: set where the
// full lower-case mapping may change the character (by ICU's own data).
class ChangingBits {
  public:
    ChangingBits() {
        for (UChar32 c = 0; c < kPlane; ++c) {
            if (u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED) || u_tolower(c) != c) {
                bits_[static_cast<std::size_t>(c) / 64] |= std::uint64_t{1} << (c % 64);
                stays_[static_cast<std::size_t>(c) >> 12] = false;
            }
        }
        // The surrogates, ED A0 to ED BF, are no UTF-8: left to the decoder.
        stays_[0xD] = false;
        stays_[0] = false;  // E0 80 to E0 9F would be overlong
    }
    // Whether no character of the 4096 that the three-byte sequences
    // starting with `lead` (E0 to EF) encode changes.
    bool block_stays(std::uint8_t lead) const { return stays_[lead & 0x0F]; }
    bool may_change(UChar32 c) const {
        return c >= kPlane || ((bits_[static_cast<std::size_t>(c) / 64] >> (c % 64)) & 1U) != 0;
    }

  private:
    static constexpr UChar32 kPlane = 0x10000;
    std::array<std::uint64_t, kPlane / 64> bits_{};
    std::array<bool, 16> stays_ = {true, true, true, true, true, true, true, true,
                                   true, true, true, true, true, true, true, true};
};

// Lower-cases a text in which no character but A to Z changes, as most
// Japanese texts are, without ICU's case mapping: false, with `out` in any
// state, where another character may change or the text is not UTF-8.
bool lowered_without_icu(std::string_view text, std::string& out) {
    static const ChangingBits changing;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    out.resize(length);
    char* to = out.data();
    for (std::size_t at = 0; at < length;) {
        const std::uint8_t byte = bytes[at];
        if (byte < 0x80) {
            *to++ = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            ++at;
            continue;
        }
        // Kana and kanji: a well-formed sequence of a block where nothing
        // changes is copied as it is.
        if ((byte & 0xF0) == 0xE0 && changing.block_stays(byte) && length - at >= 3 &&
            is_utf8_continuation(bytes[at + 1]) && is_utf8_continuation(bytes[at + 2])) {
            to[0] = static_cast<char>(byte);
            to[1] = static_cast<char>(bytes[at + 1]);
            to[2] = static_cast<char>(bytes[at + 2]);
            to += 3;
            at += 3;
            continue;
        }
        const std::size_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || changing.may_change(c)) {
            return false;
        }
        for (std::size_t i = start; i < at; ++i) {
            *to++ = static_cast<char>(bytes[i]);
        }
    }
    return true;
}

}  // namespace

UChar32 next_code_point(std::string_view text, std::size_t& at) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    return c;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const UChar32 c = next_code_point(text, at);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            begin = std::min(begin, start);
            end = at;
        }
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

std::string lower_case(std::string_view text) {
    std::string lowered;
    lower_case_into(text, lowered);
    return lowered;
}

void lower_case_into(std::string_view text, std::string& out) {
    // Under the root locale's full mapping, the only ASCII characters that
    // change are A to Z, and they change into ASCII; every other character
    // maps on its own (the one rule that looks at the neighbours, the final
    // sigma, is about a letter that changes).
    if (lowered_without_icu(text, out)) {
        return;
    }
    out.clear();
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("text too long to lower-case");
    }
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    // "" is the root locale: no language's special rules apply.
    icu::CaseMap::utf8ToLower("", 0,
                              icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                              sink, nullptr, status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("cannot lower-case a text: ") + u_errorName(status));
    }
}

}  // namespace mde::editor
