#include "json/writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace json {

namespace {

// Room kept free for any one small write (a number, an escape, a word of text).
constexpr std::size_t kSmallWrite = 64;
// Indentation up to this many spaces comes from one precomputed run.
constexpr std::size_t kPrecomputedSpaces = 256;
// A line start up to this long is copied at a fixed size, which compiles to a few moves.
constexpr std::size_t kShortLine = 32;

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

constexpr std::uint64_t zero_bytes(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighBits;
}

// Flags (in the high bit of each byte) the bytes of `word` that cannot be
// copied as they are: a control character, '"', '\\', or the lead byte of a
// possible lone surrogate. The lowest flag is always exact: a borrow only
// ever carries towards higher bytes.
constexpr std::uint64_t special_bytes(std::uint64_t word) {
    const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHighBits;
    return control | zero_bytes(word ^ (kOnes * '"')) | zero_bytes(word ^ (kOnes * '\\')) |
           zero_bytes(word ^ (kOnes * 0xED));
}

// Eight bytes with the first in memory as the lowest, on every machine.
std::uint64_t load_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) {
            swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
        }
        word = swapped;
    }
    return word;
}

// How many bytes come before the first flagged one.
std::size_t clean_prefix(std::uint64_t flags) {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

constexpr char kHexDigits[] = "0123456789abcdef";

// "00" to "99", two digits a step.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The decimal digits of `i` at `out`, which has room for 20 and a sign; the
// end of them. Most numbers of a database have a few digits, which take a
// step or two here.
char* decimal(char* out, std::int64_t i) {
    std::uint64_t u = static_cast<std::uint64_t>(i);
    if (i < 0) {
        *out++ = '-';
        u = 0 - u;
    }
    if (u < 10) {
        *out = static_cast<char>('0' + u);
        return out + 1;
    }
    if (u < 100) {
        std::memcpy(out, &kDigitPairs[2 * u], 2);
        return out + 2;
    }
    if (u < 10000) {
        const std::size_t high = u / 100;
        const std::size_t low = u % 100;
        if (high < 10) {
            *out++ = static_cast<char>('0' + high);
        } else {
            std::memcpy(out, &kDigitPairs[2 * high], 2);
            out += 2;
        }
        std::memcpy(out, &kDigitPairs[2 * low], 2);
        return out + 2;
    }
    return std::to_chars(out, out + 20, u).ptr;
}

}  // namespace

Writer::Writer(Sink& sink, int indent, const char* newline, std::size_t buffer_size)
    : sink_(sink),
      indent_(static_cast<std::size_t>(std::max(indent, 0))),
      newline_size_(std::strlen(newline)),
      line_start_(std::string(newline) + std::string(kPrecomputedSpaces, ' ')) {
    buffer_size = std::max(buffer_size, 4 * kSmallWrite);
    buffer_ = std::make_unique_for_overwrite<char[]>(buffer_size);
    pos_ = buffer_.get();
    end_ = pos_ + buffer_size;
}

void Writer::drain() {
    if (pos_ != buffer_.get()) {
        sink_.write(std::string_view(buffer_.get(), pos_ - buffer_.get()));
        pos_ = buffer_.get();
    }
}

void Writer::flush() {
    drain();
}

void Writer::raw_slow(const char* data, std::size_t size) {
    while (size > 0) {
        if (pos_ == end_) {
            drain();
        }
        const std::size_t part = std::min(size, static_cast<std::size_t>(end_ - pos_));
        std::memcpy(pos_, data, part);
        pos_ += part;
        data += part;
        size -= part;
    }
}

void Writer::line(int level) {
    std::size_t spaces = indent_ * static_cast<std::size_t>(level);
    if (newline_size_ + spaces <= kShortLine) {
        // One copy of fixed size, of which only the line start counts.
        reserve(kShortLine);
        std::memcpy(pos_, line_start_.data(), kShortLine);
        pos_ += newline_size_ + spaces;
        return;
    }
    if (spaces <= kPrecomputedSpaces) {
        raw(line_start_.data(), newline_size_ + spaces);
        return;
    }
    raw(line_start_.data(), newline_size_);
    for (; spaces > kPrecomputedSpaces; spaces -= kPrecomputedSpaces) {
        raw(line_start_.data() + newline_size_, kPrecomputedSpaces);
    }
    raw(line_start_.data() + newline_size_, spaces);
}

void Writer::value(const Value& v, int level) {
    switch (v.kind()) {
        case Kind::Null:
            raw("null");
            break;
        case Kind::Bool:
            raw(v.as_bool() ? "true" : "false");
            break;
        case Kind::Integer:
            integer(v);
            break;
        case Kind::Double:
            fraction(v.as_double());
            break;
        case Kind::String:
            text(v.as_string());
            break;
        case Kind::Array: {
            const Array& array = v.as_array();
            container('[', ']', array.size(), level,
                      [&](std::size_t i, int item_level) { value(array[i], item_level); });
            break;
        }
        case Kind::Object:
            object(v.as_object(), level);
            break;
    }
}

void Writer::name(std::string_view name) {
    text(name);
    raw(": ");
}

void Writer::member(std::string_view member_name, const Value& v, int level) {
    name(member_name);
    value(v, level);
}

void Writer::object(const Object& object, int level) {
    container('{', '}', object.size(), level, [&](std::size_t i, int member_level) {
        member(object[i].key(), object[i].value, member_level);
    });
}

// The same layout as container() writes, with a member's comma, line start
// and name in one copy.
void Writer::object(const Object& object, int level, std::span<const std::string> member_starts) {
    put('{');
    if (object.empty()) {
        put('}');
        return;
    }
    for (std::size_t i = 0; i < object.size(); ++i) {
        if (i < member_starts.size()) {
            raw(member_starts[i]);
        } else {
            put(',');
            line(level + 1);
            name(object[i].key());
        }
        value(object[i].value, level + 1);
    }
    line(level);
    put('}');
}

std::vector<std::string> Writer::member_starts(std::span<const std::string_view> names,
                                               int level) const {
    const std::string line_start = line_start_.substr(0, newline_size_) +
                                   std::string(indent_ * static_cast<std::size_t>(level + 1), ' ');
    std::vector<std::string> starts;
    starts.reserve(names.size());
    for (std::string_view name : names) {
        starts.push_back((starts.empty() ? "" : ",") + line_start + to_text(Value(name), 0) + ": ");
    }
    return starts;
}

void Writer::object(std::span<const Member* const> members, int level) {
    container('{', '}', members.size(), level, [&](std::size_t i, int member_level) {
        member(members[i]->key(), members[i]->value, member_level);
    });
}

void Writer::integer(const Value& v) {
    if (!v.fits_int64()) {
        raw(v.integer_text());
        return;
    }
    reserve(kSmallWrite);
    pos_ = decimal(pos_, v.as_int64());
}

// The fewest digits that read back as `d`; the exponent form outside
// [1e-4, 1e16), else plain digits with at least one after the point.
void Writer::fraction(double d) {
    if (std::isnan(d)) {
        raw("NaN");
        return;
    }
    if (std::isinf(d)) {
        raw(d < 0 ? "-Infinity" : "Infinity");
        return;
    }
    char scientific[32];
    char* const scientific_end =
        std::to_chars(scientific, scientific + sizeof scientific, d, std::chars_format::scientific)
            .ptr;
    const char* const e = std::find(scientific, scientific_end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), scientific_end, exponent);
    if (d != 0 && (exponent >= 16 || exponent < -4)) {
        raw(scientific, scientific_end - scientific);  // already "1e+16", "2.5e-05"
        return;
    }

    // The significant digits without sign and point, then placed around it.
    const bool negative = scientific[0] == '-';
    char digits[20];
    std::size_t count = 0;
    for (const char* p = scientific + (negative ? 1 : 0); p != e; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    reserve(kSmallWrite);
    if (negative) {
        *pos_++ = '-';
    }
    if (exponent < 0) {
        *pos_++ = '0';
        *pos_++ = '.';
        for (int i = -1; i > exponent; --i) {
            *pos_++ = '0';
        }
        std::memcpy(pos_, digits, count);
        pos_ += count;
        return;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    const std::size_t whole_digits = std::min(whole, count);
    std::memcpy(pos_, digits, whole_digits);
    pos_ += whole_digits;
    for (std::size_t i = whole_digits; i < whole; ++i) {
        *pos_++ = '0';
    }
    *pos_++ = '.';
    if (count > whole) {
        std::memcpy(pos_, digits + whole, count - whole);
        pos_ += count - whole;
    } else {
        *pos_++ = '0';
    }
}

// Copies the text eight bytes at a time; only the bytes that need an escape
// (and the possible start of a lone surrogate) leave the fast loop.
void Writer::text(std::string_view s) {
    put('"');
    const char* p = s.data();
    const char* const end = p + s.size();
    while (end - p >= 8) {
        reserve(kSmallWrite);
        std::memcpy(pos_, p, 8);
        const std::uint64_t flags = special_bytes(load_word(p));
        if (flags == 0) {
            pos_ += 8;
            p += 8;
            continue;
        }
        const std::size_t clean = clean_prefix(flags);
        pos_ += clean;
        p += clean;
        escape(p, end);
    }
    // The last few bytes, one at a time.
    reserve(kSmallWrite);
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0xED) {
            *pos_++ = *p++;
        } else {
            escape(p, end);
        }
    }
    *pos_++ = '"';
}

// Writes the character at `p`, which the fast loop flagged, and steps past it.
// The caller has reserved room for it.
void Writer::escape(const char*& p, const char* end) {
    const auto c = static_cast<unsigned char>(*p++);
    if (c == 0xED) {
        if (end - p >= 2 && static_cast<unsigned char>(*p) >= 0xA0) {
            // A lone surrogate (ED A0..BF xx) has no UTF-8 form: it goes back
            // as the escape it was read from, "\ud83c".
            const unsigned code = 0xD000u | (static_cast<unsigned>(p[0] & 0x3F) << 6) |
                                  static_cast<unsigned>(p[1] & 0x3F);
            std::memcpy(pos_, "\\ud", 3);
            pos_[3] = kHexDigits[(code >> 8) & 0xF];
            pos_[4] = kHexDigits[(code >> 4) & 0xF];
            pos_[5] = kHexDigits[code & 0xF];
            pos_ += 6;
            p += 2;
            return;
        }
        *pos_++ = static_cast<char>(c);  // U+D000..U+D7FF: an ordinary character
        return;
    }
    *pos_++ = '\\';
    switch (c) {
        case '"':
            *pos_++ = '"';
            return;
        case '\\':
            *pos_++ = '\\';
            return;
        case '\b':
            *pos_++ = 'b';
            return;
        case '\t':
            *pos_++ = 't';
            return;
        case '\n':
            *pos_++ = 'n';
            return;
        case '\f':
            *pos_++ = 'f';
            return;
        case '\r':
            *pos_++ = 'r';
            return;
        default:
            std::memcpy(pos_, "u00", 3);
            pos_[3] = kHexDigits[c >> 4];
            pos_[4] = kHexDigits[c & 0xF];
            pos_ += 5;
            return;
    }
}

std::string to_text(const Value& value, int indent, const char* newline) {
    StringSink sink;
    Writer writer(sink, indent, newline, std::size_t{16} * 1024);
    writer.value(value, 0);
    writer.flush();
    return std::move(sink.text);
}

}  // namespace json
