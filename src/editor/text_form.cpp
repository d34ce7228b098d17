/*
 * Renders JSON values as text for the editor. Top-level strings appear raw; numbers, null and
 * booleans appear in their usual spelling; arrays and objects appear as compact JSON with quoted,
 * escaped strings. append_text_form() dispatches on the kind and hands containers to
 * append_json(), which recurses through append_items() and returns to append_text_form() for
 * scalar items. shown_value() then cuts that text to a number of code points and marks bytes that
 * are not UTF-8 with U+FFFD.
 */
#include "editor/text_form.hpp"

#include <array>
#include <charconv>

#include "json/writer.hpp"
#include "editor/unicode_text.hpp"

namespace mde::editor {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHexDigits[byte >> 4];
                    out += kHexDigits[byte & 0xF];
                } else {
                    // Bytes from 0x20 up, including those of multi-byte UTF-8 sequences, are
                    // copied unchanged.
                    out += c;
                }
        }
    }
    out += '"';
}

// How many bytes from text[at], where no UTF-8 sequence starts, stand for
// one character: the three of a lone surrogate (ED A0..BF 80..BF), else one.
std::size_t not_utf8_length(std::string_view text, std::size_t at) {
    // Reads past the end as 0, which fails every range test, so a cut-off sequence counts as one
    // byte.
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    // ED A0..BF encodes a surrogate, U+D800..U+DFFF, which UTF-8 does not allow. Its three bytes
    // get one replacement mark rather than three.
    const bool surrogate = byte(at) == 0xED && byte(at + 1) >= 0xA0 && byte(at + 1) <= 0xBF &&
                           byte(at + 2) >= 0x80 && byte(at + 2) <= 0xBF;
    return surrogate ? 3 : 1;
}

void append_json(std::string& out, const json::Value& value);

template <typename Items, typename AppendItem>
void append_items(std::string& out, char open, char close, const Items& items,
                  AppendItem append_item) {
    out += open;
    // `first` drops the separator before the first item, so ", " appears only between items and an
    // empty container gives just its brackets.
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            out += ", ";
        }
        first = false;
        append_item(item);
    }
    out += close;
}

// Nesting is bounded by the reader, as for the writer.
void append_json(std::string& out, const json::Value& value) {
    switch (value.kind()) {
        case json::Kind::String:
            append_quoted(out, value.as_string());
            break;
        case json::Kind::Array:
            append_items(out, '[', ']', value.as_array(),
                         [&](const json::Value& item) { append_json(out, item); });
            break;
        case json::Kind::Object:
            append_items(out, '{', '}', value.as_object(), [&](const json::Member& member) {
                append_quoted(out, member.key());
                out += ": ";
                append_json(out, member.value);
            });
            break;
        // Integers, doubles, null and booleans take the same form as at the top level.
        default:
            append_text_form(out, value);
    }
}

}  // namespace

std::string text_form(const json::Value& value) {
    std::string out;
    append_text_form(out, value);
    return out;
}

void append_text_form(std::string& out, const json::Value& value) {
    switch (value.kind()) {
        case json::Kind::String:
            // Top-level strings are not quoted, unlike strings inside arrays and objects.
            out += value.as_string();
            return;
        case json::Kind::Integer:
            // Any int64 needs at most 20 characters with its sign, so 24 is enough; larger
            // integers use integer_text().
            if (value.fits_int64()) {
                std::array<char, 24> digits{};
                const char* end =
                    std::to_chars(digits.data(), digits.data() + digits.size(), value.as_int64())
                        .ptr;
                out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
            } else {
                out += value.integer_text();
            }
            return;
        case json::Kind::Null:
            out += "null";
            return;
        case json::Kind::Bool:
            out += value.as_bool() ? "true" : "false";
            return;
        case json::Kind::Double:
            // The writer's own spelling, so the form shows what the file holds.
            out += json::to_text(value, 0);
            return;
        case json::Kind::Array:
        case json::Kind::Object:
            append_json(out, value);
            return;
    }
}

std::string shown_value(const json::Value& value, std::size_t max_code_points) {
    const std::string text = text_form(value);
    std::string shown;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        // count passes max_code_points only when another character is still left, and that
        // character becomes an ellipsis: with a limit of 3, "abcd" shows as "abc…" and "abc" stays
        // "abc".
        if (count++ == max_code_points) {
            shown += "…";
            break;
        }
        const std::size_t start = at;
        // Whatever next_code_point() did to `at` on failure, `at` is set again from `start`, so
        // each bad spot uses up one byte, or three for a surrogate.
        if (next_code_point(text, at) < 0) {
            shown += "\uFFFD";
            at = start + not_utf8_length(text, start);
        } else {
            // A valid character is copied as its exact bytes from start to the new `at`.
            shown.append(text, start, at - start);
        }
    }
    return shown;
}

}  // namespace mde::editor
