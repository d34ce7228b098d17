// Fuzz target: the whole-number reader of song ids and form fields.
//
// The bytes are read as a typed text, and, when they are JSON, as a stored
// value. A text is refused with NotAWholeNumber or read as a number whose
// decimal form reads back as the same number; a text value reads as its text
// does; a whole number value reads as its own digits. Any other outcome, an
// unexpected exception included, ends the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "editor/whole_number_reading.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

using mde::editor::NotAWholeNumber;
using mde::editor::WholeNumber;

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "whole_number: %s\n", what);
        std::abort();
    }
}

std::optional<WholeNumber> from_text(std::string_view text) {
    try {
        return mde::editor::whole_number_from_text(text, "field");
    } catch (const NotAWholeNumber&) {
        return std::nullopt;
    }
}

std::optional<WholeNumber> from_value(const json::Value& value) {
    try {
        return mde::editor::whole_number_from_value(value, "data[0].song_id");
    } catch (const NotAWholeNumber&) {
        return std::nullopt;
    }
}

void check_value(const json::Value& value) {
    const std::optional<WholeNumber> number = from_value(value);
    switch (value.kind()) {
        case json::Kind::Integer:
            require(number && *number == from_text(json::to_text(value, 0)),
                    "a whole number value reads otherwise than its digits");
            break;
        case json::Kind::String:
            require(number == from_text(value.as_string()),
                    "a text value reads otherwise than the text");
            break;
        case json::Kind::Bool:
            require(number == WholeNumber(value.as_bool() ? 1 : 0), "a truth value misread");
            break;
        case json::Kind::Null:
        case json::Kind::Array:
        case json::Kind::Object:
            require(!number, "null, an array or an object read as a number");
            break;
        case json::Kind::Double:
            break;  // truncated toward zero, or refused when not finite
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<WholeNumber> number = from_text(text)) {
        require(from_text(number->text()) == number, "the decimal form reads otherwise");
    }
    try {
        check_value(json::parse(text));
    } catch (const json::ParseError&) {
        // Not JSON: read as a typed text only.
    }
    return 0;
}
