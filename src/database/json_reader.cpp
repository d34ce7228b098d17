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
    return Parser(source).parse_document();
}

}  // namespace json
