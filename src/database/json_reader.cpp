#include "database/json_reader.hpp"

#include "database/json_parser.hpp"
#include "database/line_chunks.hpp"

namespace json {

Value parse(std::string_view text) {
    WholeText source(text);
    return Parser(source).parse_document();
}

Value parse_file(const std::string& utf8_path) {
    LineChunkFile source(utf8_path);
    try {
        return Parser(source).parse_document();
    } catch (const ParseError& e) {
        // Whoever reads the message must learn which file it is about.
        throw ParseError(utf8_path + ": " + e.what());
    }
}

}  // namespace json
