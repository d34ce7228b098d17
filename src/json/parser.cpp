/*
 * Reads one JSON value from the pieces a ChunkSource hands out and passes each value it finds to a
 * Builder, which either builds a Value or only keeps the grammar's limits. refill pulls the next
 * piece, checks it as UTF-8 and resets p_, end_ and line_start_; skip_white_space_run is the only
 * caller that moves on to a new piece. parse_value picks the handler from the value's first byte,
 * and enter counts nesting in depth_. The fields line_, line_start_ and columns_before_ carry the
 * position across pieces, so fail_at can report a line and a column counted in code points. After
 * any ParseError, parse_document still checks the remaining pieces, so a UTF-8 error is reported
 * before a grammar error.
 */
#include "json/parser.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "json/decimal_to_double.hpp"
#include "json/reader.hpp"
#include "json/utf8_check.hpp"
#include "support/utf8.hpp"

namespace json {

namespace {

// A 1 in every byte; times n it puts n in every byte of the word.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
// The top bit of each byte, where bytes_below leaves its flags.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
// Eight ASCII spaces, compared against a whole word of indentation at once.
constexpr std::uint64_t kEightSpaces = 0x2020202020202020ULL;
// Refused only at the very start of the first piece.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The caller must have at least eight bytes left; memcpy reads them with no alignment requirement.
std::uint64_t load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The place in memory of the first byte of a loaded word that is not zero.
std::size_t first_nonzero_byte(std::uint64_t word) {
    // On a big-endian machine the first byte in memory is the most significant, so the leading
    // zero bits count towards it. Example on little-endian: 0x0000000000220000 has 17 trailing
    // zeros, 17 / 8 = 2, the third byte.
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(word)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(word)) / 8;
    }
}

// Flags (in the high bit of each byte) the bytes of the word below n
// (n <= 128). The lowest flag is always exact: a borrow only carries
// towards higher bytes.
std::uint64_t bytes_below(std::uint64_t word, unsigned n) {
    // The subtraction sets a byte's high bit when the byte is below n (it borrows), and ~word
    // clears that flag for bytes that are already 0x80 or more. Example with n = 0x20: byte 0x05
    // becomes 0xE5 and is flagged; byte 0xA0 becomes 0x80, but ~0xA0 has no high bit, so it is not
    // flagged.
    return (word - kOnes * n) & ~word & kHighBits;
}

// Whether a text run stops at the byte: its end, an escape or a raw control
// character.
bool ends_text_run(unsigned char c) {
    // Taken as unsigned, so the bytes of a multi-byte UTF-8 character (0x80 and up) continue the
    // run.
    return c == '"' || c == '\\' || c < 0x20;
}

// Returns the first byte that ends the run, or end when none does.
const char* skip_text_run(const char* p, const char* end) {
    while (end - p >= 8) {
        const std::uint64_t word = load8(p);
        // XOR turns each quote or backslash byte into zero, and bytes_below(..., 1) flags exactly
        // the zero bytes; the third term flags raw control characters.
        const std::uint64_t flags = bytes_below(word ^ (kOnes * '"'), 1) |
                                    bytes_below(word ^ (kOnes * '\\'), 1) | bytes_below(word, 0x20);
        if (flags != 0) {
            // The lowest byte comes first in memory only on a little-endian
            // machine; elsewhere the bytes are looked at one by one.
            if constexpr (std::endian::native == std::endian::little) {
                // Only the lowest flag is read, because the higher ones may be false, set by a
                // borrow.
                return p + std::countr_zero(flags) / 8;
            }
            // p_ has not moved past this word, so the byte loop below starts at its first byte.
            break;
        }
        p += 8;
    }
    // Handles the last bytes (fewer than eight) and, on big-endian, the word that held a flag.
    while (p < end && !ends_text_run(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for anything that is not a hexadecimal digit; read_hex4 fails on that.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Counts every byte that is not a continuation byte (10xxxxxx), so columns count characters: "é"
// takes two bytes but counts as one. Only correct on text that has already passed the UTF-8 check.
std::size_t count_code_points(const char* begin, const char* end) {
    return static_cast<std::size_t>(std::count_if(
        begin, end, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string position_text(std::size_t line, std::size_t column) {
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// A number that a double cannot hold: its infinity when its magnitude is
// above one, its zero below. The grammar was checked before.
double out_of_range(std::string_view number) {
    // The number is never empty here, since parse_number has read at least one digit.
    const bool negative = number.front() == '-';
    std::size_t i = negative ? 1 : 0;
    long long magnitude = 0;
    // Magnitude becomes the count of integer digits, then the exponent is added: "123e400" gives 3
    // + 400, which is above zero, so the result is infinity.
    if (number[i] != '0') {
        while (i < number.size() && is_digit(number[i])) {
            ++magnitude;
            ++i;
        }
    } else {
        ++i;
    }
    if (i < number.size() && number[i] == '.') {
        ++i;
        // With a zero integer part, each leading zero after the point lowers the magnitude.
        // "0.001e-400" gives -2 - 400 = -402, so the result is zero.
        if (magnitude == 0) {
            while (i < number.size() && number[i] == '0') {
                --magnitude;
                ++i;
            }
        }
        while (i < number.size() && is_digit(number[i])) {
            ++i;
        }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        // Safe to read here: the grammar has already put a sign or a digit after the 'e'.
        const bool negative_exponent = number[i] == '-';
        if (number[i] == '-' || number[i] == '+') {
            ++i;
        }
        long long exponent = 0;
        // Caps the exponent so that exponent * 10 + 9 can never overflow a long long; the cap is
        // still far beyond any exponent a double can use.
        constexpr long long kSaturation = 1'000'000'000'000LL;
        for (; i < number.size(); ++i) {
            exponent = std::min(kSaturation, exponent * 10 + (number[i] - '0'));
        }
        magnitude += negative_exponent ? -exponent : exponent;
    }
    // A magnitude of zero or below means the value is below one, so it is zero.
    const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -result : result;
}

}  // namespace

template <typename Builder>
typename BasicParser<Builder>::Item BasicParser<Builder>::parse_document() {
    try {
        // Loads the first piece; last_chunk_ starts false, so this always succeeds.
        refill();
        if (chunk_.starts_with(kByteOrderMark)) {
            fail("byte-order mark at the start of the text (it must be UTF-8 without one)");
        }
        Item value = parse_value();
        // skip_white_space_run refills until it finds a non-space byte or runs out of pieces, so
        // p_ == end_ here means the whole source has been read.
        skip_white_space();
        if (p_ != end_) {
            fail("extra data after the JSON value");
        }
        return value;
    } catch (const ParseError&) {
        // The error already describes the UTF-8 fault, so it is passed on as it is.
        if (utf8_failed_) {
            throw;
        }
        // Text that is not UTF-8 is the first thing to report, wherever it
        // stands; the pieces after the one that failed are still checked.
        line_ = chunk_first_line_ +
                static_cast<std::size_t>(std::count(chunk_.begin(), chunk_.end(), '\n'));
        pass_piece(chunk_);
        while (!last_chunk_) {
            bool last = false;
            const std::string_view chunk = source_.next(last);
            last_chunk_ = last;
            // A bad byte throws a new ParseError from inside the handler, and that error replaces
            // the grammar error.
            check_utf8(chunk, line_);
            line_ += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), '\n'));
            pass_piece(chunk);
        }
        // Every piece proved to be UTF-8, so the grammar error stands.
        throw;
    }
}

// Moves to the next piece once the current one is used up, which happens
// only between tokens.
template <typename Builder>
bool BasicParser<Builder>::refill() {
    // At the last piece the current one stays loaded, and p_ == end_ marks the end of the text.
    if (last_chunk_) {
        return false;
    }
    // Carries the columns of the unfinished last line into the next piece. On the first call
    // chunk_ is empty and leaves columns_before_ at 0.
    pass_piece(chunk_);
    bool last = false;
    chunk_ = source_.next(last);
    last_chunk_ = last;
    // Pieces change only once the current one is used up, so line_ already counts every line feed
    // in it.
    chunk_first_line_ = line_;
    // Checked before any byte of the piece is parsed.
    check_utf8(chunk_, line_);
    // line_start_ starts at the piece's first byte; fail_at then adds columns_before_ for the part
    // of that line held in earlier pieces.
    p_ = line_start_ = chunk_.data();
    end_ = p_ + chunk_.size();
    return true;
}

// A piece may end inside a line: the columns of that line go on counting in
// the next piece.
template <typename Builder>
void BasicParser<Builder>::pass_piece(std::string_view piece) {
    // Example: with columns_before_ = 5, the piece "ab\ncd" sets it to 2 (only "cd"), while the
    // piece "xyz" sets it to 5 + 3 = 8.
    const std::size_t line_feed = piece.rfind('\n');
    const std::size_t rest = line_feed == std::string_view::npos ? 0 : line_feed + 1;
    columns_before_ = (rest == 0 ? columns_before_ : 0) +
                      count_code_points(piece.data() + rest, piece.data() + piece.size());
}

template <typename Builder>
void BasicParser<Builder>::check_utf8(std::string_view chunk, std::size_t first_line) {
    const auto invalid = first_invalid_utf8(chunk);
    if (!invalid) {
        return;
    }
    const char* at = chunk.data() + *invalid;
    const std::string_view before = chunk.substr(0, *invalid);
    const std::size_t line_feed = before.rfind('\n');
    // The start of the line that holds the bad byte, within this piece.
    const char* line_start =
        line_feed == std::string_view::npos ? chunk.data() : chunk.data() + line_feed + 1;
    const std::size_t line =
        first_line + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    utf8_failed_ = true;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(*at);
    // The byte is printed as 0x and two uppercase hexadecimal digits, e.g. byte 0xC0 as "0xC0".
    const std::string byte_text = {'0', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    // Earlier columns only count when the bad byte lies on the piece's first line.
    const std::size_t columns_before = line_start == chunk.data() ? columns_before_ : 0;
    throw ParseError("not valid UTF-8: byte " + byte_text +
                     position_text(line, columns_before + count_code_points(line_start, at) + 1));
}

template <typename Builder>
void BasicParser<Builder>::skip_white_space_run() {
    for (;;) {
        while (p_ < end_) {
            const char c = *p_;
            // A '\r' is skipped without counting a line; only '\n' moves line_ and line_start_.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++p_;
            } else if (c == '\n') {
                ++p_;
                ++line_;
                line_start_ = p_;
                // Indentation comes in runs of spaces: eight at a time, then
                // the rest of the run at once.
                while (end_ - p_ >= 8) {
                    const std::uint64_t other = load8(p_) ^ kEightSpaces;
                    if (other != 0) {
                        p_ += first_nonzero_byte(other);
                        break;
                    }
                    p_ += 8;
                }
            } else {
                return;
            }
        }
        // A false return means there are no more pieces; p_ is left equal to end_.
        if (!refill()) {
            return;
        }
    }
}

template <typename Builder>
void BasicParser<Builder>::enter() {
    // Counted before the check, so 1000 nested levels are accepted and the 1001st fails. On
    // failure depth_ is not restored, since the read is abandoned.
    if (++depth_ > kMaxDepth) {
        fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }
}

template <typename Builder>
typename BasicParser<Builder>::Item BasicParser<Builder>::parse_value() {
    skip_white_space();
    if (p_ == end_) {
        fail("expected a value, found the end of the text");
    }
    switch (*p_) {
        case '{':
            return parse_object();
        case '[':
            return parse_array();
        case '"':
            return builder_.text(parse_text());
        case 't':
            expect_word("true");
            return builder_.boolean(true);
        case 'f':
            expect_word("false");
            return builder_.boolean(false);
        case 'n':
            expect_word("null");
            return builder_.null();
        case 'N':
            expect_word("NaN");
            // NaN, Infinity and -Infinity are outside RFC 8259 but accepted here, and are built as
            // fractions.
            return builder_.fraction(std::numeric_limits<double>::quiet_NaN());
        case 'I':
            expect_word("Infinity");
            return builder_.fraction(std::numeric_limits<double>::infinity());
        case '-':
            // "-I" can only begin -Infinity. Any other '-' goes to parse_number, which reports a
            // missing digit if one does not follow.
            if (end_ - p_ > 1 && p_[1] == 'I') {
                expect_word("-Infinity");
                return builder_.fraction(-std::numeric_limits<double>::infinity());
            }
            return parse_number();
        default:
            if (is_digit(*p_)) {
                return parse_number();
            }
            // fail never returns, so the switch needs no return here.
            fail("expected a value");
    }
}

template <typename Builder>
void BasicParser<Builder>::expect_word(std::string_view word) {
    // Compares only as many bytes as the piece still holds, so a word cut off by the piece's end
    // fails. A word followed by more letters, as in "trueX", is accepted here, and the next token
    // check then rejects the extra bytes.
    const auto available = static_cast<std::size_t>(end_ - p_);
    const std::size_t same =
        std::mismatch(word.begin(), word.end(), p_, p_ + std::min(available, word.size())).first -
        word.begin();
    if (same < word.size()) {
        fail("expected a value");
    }
    p_ += word.size();
}

template <typename Builder>
typename BasicParser<Builder>::Item BasicParser<Builder>::parse_object() {
    // Counted before the '{' is consumed, so an error for depth points at the bracket.
    enter();
    ++p_;
    auto object = builder_.begin_object(static_cast<std::size_t>(depth_));
    skip_white_space();
    // An empty object is handled before the loop. After a ',' the loop needs a quote, so
    // "{\"a\":1,}" fails.
    if (p_ < end_ && *p_ == '}') {
        ++p_;
        --depth_;
        return builder_.end_object(object);
    }
    for (;;) {
        skip_white_space();
        if (p_ == end_ || *p_ != '"') {
            fail("expected a member name in double quotes");
        }
        // The name may lie in text_, which the value's own texts reuse: the
        // builder takes it before the value is read.
        auto member = builder_.member_name(object, parse_text());
        skip_white_space();
        if (p_ == end_ || *p_ != ':') {
            fail("expected ':' after a member name");
        }
        ++p_;
        // The one space that usually follows spares a call.
        if (p_ < end_ && *p_ == ' ') {
            ++p_;
        }
        builder_.member_value(object, member, parse_value());
        // Returns false on the closing brace, which ends the object.
        if (!next_item('}', "expected ',' or '}' after an object member")) {
            break;
        }
    }
    --depth_;
    return builder_.end_object(object);
}

// After an item: true on ",", false on the closing bracket.
template <typename Builder>
bool BasicParser<Builder>::next_item(char close, std::string_view refusal) {
    skip_white_space();
    if (p_ < end_ && *p_ == ',') {
        ++p_;
        return true;
    }
    if (p_ < end_ && *p_ == close) {
        ++p_;
        return false;
    }
    // fail never returns, so the function ends on every path.
    fail(refusal);
}

template <typename Builder>
typename BasicParser<Builder>::Item BasicParser<Builder>::parse_array() {
    // Same order as parse_object. After a ',' parse_value needs a value, so "[1,]" fails with
    // "expected a value".
    enter();
    ++p_;
    auto array = builder_.begin_array();
    skip_white_space();
    if (p_ < end_ && *p_ == ']') {
        ++p_;
        --depth_;
        return builder_.end_array(array);
    }
    for (;;) {
        builder_.element(array, parse_value());
        if (!next_item(']', "expected ',' or ']' after an array element")) {
            break;
        }
    }
    --depth_;
    return builder_.end_array(array);
}

template <typename Builder>
typename BasicParser<Builder>::Item BasicParser<Builder>::parse_number() {
    const char* start = p_;
    if (*p_ == '-') {
        ++p_;
    }
    const char* digits = p_;
    if (p_ == end_ || !is_digit(*p_)) {
        fail("expected a digit in a number");
    }
    // A leading zero must stand alone: "0" and "-0" pass, "01" fails.
    if (*p_ == '0') {
        ++p_;
        if (p_ < end_ && is_digit(*p_)) {
            fail("a number may not begin with 0 followed by digits");
        }
    } else {
        while (p_ < end_ && is_digit(*p_)) {
            ++p_;
        }
    }
    // The integer digits lie between digits and digits_end; the sign is not among them.
    const char* digits_end = p_;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
        whole = false;
        ++p_;
        if (p_ == end_ || !is_digit(*p_)) {
            fail("expected a digit after the decimal point");
        }
        while (p_ < end_ && is_digit(*p_)) {
            ++p_;
        }
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        whole = false;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) {
            ++p_;
        }
        if (p_ == end_ || !is_digit(*p_)) {
            fail("expected a digit in the exponent");
        }
        while (p_ < end_ && is_digit(*p_)) {
            ++p_;
        }
    }
    const std::string_view number(start, static_cast<std::size_t>(p_ - start));
    // Only a number with no point and no exponent is whole; "1e2" takes the fraction path and
    // becomes a double.
    if (whole) {
        const auto digit_count = static_cast<std::size_t>(digits_end - digits);
        // The limit is applied even for a builder that keeps no numbers, so check and parse refuse
        // the same texts.
        if (digit_count > kMaxIntegerDigits) {
            fail_at(
                "a whole number with more than " + std::to_string(kMaxIntegerDigits) + " digits",
                start);
        }
        if constexpr (!Builder::kWantsNumbers) {
            return builder_.whole(0);
        }
        // Eighteen digits always fit in int64_t (at most 999,999,999,999,999,999). From 19 digits
        // on, the builder gets the text. Example: "-123" builds 123 and passes -123.
        if (digit_count <= 18) {
            std::int64_t magnitude = 0;
            for (const char* d = digits; d < digits_end; ++d) {
                magnitude = magnitude * 10 + (*d - '0');
            }
            return builder_.whole(*start == '-' ? -magnitude : magnitude);
        }
        return builder_.whole_digits(number);
    }
    if constexpr (!Builder::kWantsNumbers) {
        return builder_.fraction(0.0);
    }
    double result = 0.0;
    // end is where the conversion stopped and error is its std::errc, in the manner of
    // std::from_chars.
    const auto [end, error] = decimal_to_double(start, p_, result);
    if (error == std::errc::result_out_of_range) {
        // A value too large or too small for a double becomes infinity or zero, keeping its sign,
        // instead of failing.
        result = out_of_range(number);
    } else if (error != std::errc() || end != p_) {
        fail_at("invalid number", start);
    }
    return builder_.fraction(result);
}

// The text at p_ (an opening quote). The view lies in the piece when the text
// holds no escape, else in text_; it stays valid until the next text is read.
template <typename Builder>
std::string_view BasicParser<Builder>::parse_text() {
    // start is the first byte after the opening quote.
    const char* start = ++p_;
    p_ = skip_text_run(p_, end_);
    // Fast path: with no escape the view points into the piece and nothing is copied.
    if (p_ < end_ && *p_ == '"') {
        ++p_;
        return {start, static_cast<std::size_t>(p_ - 1 - start)};
    }
    // The run stopped at a backslash, at a control character or at the piece's end; the slow path
    // sorts these out.
    return parse_escaped_text(start);
}

template <typename Builder>
std::string_view BasicParser<Builder>::parse_escaped_text(const char* start) {
    // Copies the plain bytes scanned so far before decoding starts.
    text_.assign(start, p_);
    for (;;) {
        if (p_ == end_) {
            // start - 1 is the opening quote, so the error points at the start of the text.
            fail_at("a text without its closing quote", start - 1);
        }
        const char c = *p_;
        if (c == '"') {
            ++p_;
            return text_;
        }
        if (c == '\\') {
            decode_escape();
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // c is below 0x20 here, so (c >> 4) & 0xF is 0 or 1. Example: a raw line feed is
            // reported as U+000A.
            fail(std::string("a raw control character U+00") + kHex[(c >> 4) & 0xF] +
                 kHex[c & 0xF] + " in a text (it must be escaped)");
        }
        // Copies the next run of plain bytes in one append.
        const char* run = p_;
        p_ = skip_text_run(p_, end_);
        text_.append(run, p_);
    }
}

template <typename Builder>
unsigned BasicParser<Builder>::read_hex4(const char* at) const {
    if (end_ - at < 4) {
        fail_at("expected four hexadecimal digits after \\u", at - 2);
    }
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_value(at[i]);
        if (digit < 0) {
            fail_at("expected four hexadecimal digits after \\u", at - 2);
        }
        code = code * 16 + static_cast<unsigned>(digit);
    }
    return code;
}

template <typename Builder>
void BasicParser<Builder>::decode_escape() {
    // An escape needs the backslash and at least one more byte.
    if (end_ - p_ < 2) {
        fail("an escape cut short");
    }
    switch (p_[1]) {
        case '"':
            text_ += '"';
            break;
        case '\\':
            text_ += '\\';
            break;
        case '/':
            text_ += '/';
            break;
        case 'b':
            text_ += '\b';
            break;
        case 'f':
            text_ += '\f';
            break;
        case 'n':
            text_ += '\n';
            break;
        case 'r':
            text_ += '\r';
            break;
        case 't':
            text_ += '\t';
            break;
        case 'u': {
            unsigned code = read_hex4(p_ + 2);
            p_ += 6;
            // A high surrogate directly followed by a low one is one character;
            // any other surrogate stays a lone one.
            if (code >= 0xD800 && code <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' &&
                p_[1] == 'u') {
                const unsigned low = read_hex4(p_ + 2);
                // If the second escape is not a low surrogate, it is left unread and decoded on
                // its own in the next round.
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    p_ += 6;
                }
            }
            mde::append_utf8(static_cast<char32_t>(code), text_);
            return;
        }
        default:
            fail("an unknown escape in a text");
    }
    // All the two-byte escapes end here.
    p_ += 2;
}

template <typename Builder>
void BasicParser<Builder>::fail(std::string_view what) const {
    fail_at(what, p_);
}

template <typename Builder>
void BasicParser<Builder>::fail_at(std::string_view what, const char* at) const {
    // Earlier columns count only while the current line began in an earlier piece, that is, while
    // line_start_ is still the piece's first byte.
    const std::size_t columns_before = line_start_ == chunk_.data() ? columns_before_ : 0;
    // Columns start at 1: the code points from the line's start up to at, plus one.
    throw ParseError(std::string(what) +
                     position_text(line_, columns_before + count_code_points(line_start_, at) + 1));
}

// The member definitions live in this file, so only these two builders get compiled code here.
template class BasicParser<ValueBuilder>;
template class BasicParser<NothingBuilt>;

}  // namespace json
