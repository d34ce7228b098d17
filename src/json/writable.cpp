// Finding the texts that the writer cannot write: a lone surrogate code point
// (held in its three-byte form ED A0..BF xx) has no UTF-8 form.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "json/writer.hpp"

namespace json {

namespace {

constexpr unsigned char kSurrogateLead = 0xED;

bool is_surrogate_at(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == kSurrogateLead && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0xA0;
}

unsigned surrogate_at(std::string_view text, std::size_t i) {
    unsigned last = i + 2 < text.size() ? static_cast<unsigned>(text[i + 2] & 0x3F) : 0;
    return 0xD000u | (static_cast<unsigned>(text[i + 1] & 0x3F) << 6) | last;
}

// Eight bytes at a time for the lead byte 0xED, which few texts hold at all.
bool may_hold_surrogate(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= kOnes * kSurrogateLead;
        if (((word - kOnes) & ~word & kHighBits) != 0) {
            return true;
        }
    }
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) == kSurrogateLead) {
            return true;
        }
    }
    return false;
}

// The first lone surrogate in `text`, as a code point.
std::optional<unsigned> first_surrogate(std::string_view text) {
    if (!may_hold_surrogate(text)) {
        return std::nullopt;
    }
    const char* p = text.data();
    const char* const end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, kSurrogateLead, end - p))) != nullptr) {
        std::size_t i = p - text.data();
        if (is_surrogate_at(text, i)) {
            return surrogate_at(text, i);
        }
        ++p;
    }
    return std::nullopt;
}

std::string hex4(unsigned code, bool upper_case) {
    char digits[8];
    std::snprintf(digits, sizeof digits, upper_case ? "%04X" : "%04x", code);
    return digits;
}

// The text with every lone surrogate shown as its escape, fit for a message.
std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_surrogate_at(text, i)) {
            out += "\\u" + hex4(surrogate_at(text, i), false);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Where a lone surrogate was found, relative to the value searched: the path
// is built only on the way back out, so a clean document costs no strings.
struct Finding {
    std::string path;  // ".name" and "[i]" steps
    unsigned code = 0;
    bool in_name = false;
};

bool may_hold_text(const Value& value) {
    const Kind kind = value.kind();
    return kind == Kind::String || kind == Kind::Array || kind == Kind::Object;
}

bool find(const Value& value, Finding& finding) {
    switch (value.kind()) {
        case Kind::String:
            if (auto code = first_surrogate(value.as_string())) {
                finding.code = *code;
                return true;
            }
            return false;
        case Kind::Array: {
            const Array& array = value.as_array();
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (may_hold_text(array[i]) && find(array[i], finding)) {
                    std::string step = "[";
                    step += std::to_string(i);
                    step += ']';
                    finding.path.insert(0, step);
                    return true;
                }
            }
            return false;
        }
        case Kind::Object:
            for (const Member& member : value.as_object()) {
                std::string_view name = member.key();
                if (auto code = first_surrogate(name)) {
                    finding.code = *code;
                    finding.in_name = true;
                } else if (!may_hold_text(member.value) || !find(member.value, finding)) {
                    continue;
                }
                std::string step = ".";
                step += printable(name);
                finding.path.insert(0, step);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

bool is_writable(std::string_view text) {
    return !first_surrogate(text).has_value();
}

bool is_writable(const Value& value) {
    Finding unused;
    return !find(value, unused);
}

void check_writable(const Value& value, std::string_view where) {
    Finding finding;
    if (!find(value, finding)) {
        return;
    }
    std::string place(where);
    place += where.empty() && finding.path.starts_with('.') ? finding.path.substr(1) : finding.path;
    std::string message = "cannot write ";
    message += finding.in_name ? "the member name " : "";
    message += place.empty() ? std::string("the text") : place;
    message += ": it holds the lone surrogate U+" + hex4(finding.code, true);
    message += ", which has no UTF-8 form";
    throw UnwritableText(std::move(place), message);
}

}  // namespace json
