/*
 * Reads text or stored JSON values as WholeNumber under one rule for signs, digits and separators,
 * and throws NotAWholeNumber through refuse() with a message built from shown_value(). scan()
 * turns any Unicode decimal digits into ASCII for WholeNumber::from_digits. from_fraction()
 * truncates doubles, and values of 2^63 or more in size go through their exact decimal digits.
 */
#include "editor/whole_number_reading.hpp"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cmath>

#include "editor/text_form.hpp"
#include "editor/unicode_text.hpp"

namespace mde::editor {

namespace {

// `where`, when not empty, prefixes the message with ": ".
[[noreturn]] void refuse(const json::Value& value, std::string_view where) {
    std::string message(where);
    if (!message.empty()) {
        message += ": ";
    }
    message += '\'';
    message += shown_value(value);
    message += "' is not a whole number";
    throw NotAWholeNumber(message);
}

// The sign and ASCII digits of `text`, or false when it breaks the rule.
bool scan(std::string_view text, bool& negative, std::string& digits) {
    // White space is trimmed before the sign, so " -5 " reads as -5, but "- 5" is refused.
    text = trim_white_space(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool digit_expected = true;  // at the start and after "_"
    for (std::size_t at = 0; at < text.size();) {
        const UChar32 c = next_code_point(text, at);
        if (c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
            // Digits are stored in ASCII so from_digits() accepts them; "１２" becomes "12".
            digits += static_cast<char>('0' + u_charDigitValue(c));
            digit_expected = false;
        } else if (c == '_' && !digit_expected) {
            digit_expected = true;
        } else {
            return false;
        }
    }
    // Refuses an empty text, a lone sign and a trailing "_"; "1__0" fails earlier, at the second
    // "_".
    return !digit_expected;
}

WholeNumber from_fraction(const json::Value& value, std::string_view where) {
    const double d = value.as_double();
    if (!std::isfinite(d)) {
        refuse(value, where);
    }
    // Truncating toward zero turns -2.7 into -2 and 2.7 into 2.
    const double truncated = std::trunc(d);
    // Below 2^63 in size the conversion is exact; beyond, the double's own
    // digits, which are whole already.
    if (std::fabs(truncated) < 0x1p63) {
        return WholeNumber(static_cast<std::int64_t>(truncated));
    }
    // Fixed format with precision 0 writes the whole magnitude without a decimal point or an
    // exponent.
    std::array<char, 400> digits{};  // the largest double has 309 digits
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(),
                                      std::fabs(truncated), std::chars_format::fixed, 0);
    return WholeNumber::from_digits(truncated < 0,
                                    std::string_view(digits.data(), result.ptr - digits.data()));
}

}  // namespace

WholeNumber whole_number_from_text(std::string_view text, std::string_view where) {
    bool negative = false;
    std::string digits;
    if (!scan(text, negative, digits)) {
        // The text is wrapped as a JSON string so the message shows it quoted, like a stored
        // value.
        refuse(json::Value(text), where);
    }
    return WholeNumber::from_digits(negative, digits);
}

WholeNumber whole_number_from_value(const json::Value& value, std::string_view where) {
    switch (value.kind()) {
        case json::Kind::Integer: {
            if (value.fits_int64()) {
                return WholeNumber(value.as_int64());
            }
            const std::string text = value.integer_text();
            const bool negative = text.starts_with('-');
            // substr(negative) skips one byte only when the text begins with "-".
            return WholeNumber::from_digits(negative, std::string_view(text).substr(negative));
        }
        case json::Kind::Double:
            return from_fraction(value, where);
        case json::Kind::Bool:
            return WholeNumber(value.as_bool() ? 1 : 0);
        case json::Kind::String: {
            bool negative = false;
            std::string digits;
            if (scan(value.as_string(), negative, digits)) {
                return WholeNumber::from_digits(negative, digits);
            }
            // A text that fails the scan goes on to the refusal after the switch.
            break;
        }
        default:
            break;
    }
    refuse(value, where);
}

}  // namespace mde::editor
