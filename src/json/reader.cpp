/*
 * Offers the public reads: parse and check read a text held in memory through WholeText;
 * parse_file and check_file read a file in pieces through LineChunkFile. Each hands its source to
 * a Parser or a Checker, and the file reads put the path in front of any ParseError.
 */
#include "json/reader.hpp"

#include "json/line_chunks.hpp"
#include "json/parser.hpp"

namespace json {

namespace {

// Whoever reads the message must learn which file it is about.
template <typename Read>
auto naming_the_file(const std::string& utf8_path, Read&& read) {
    try {
        return read();
    } catch (const ParseError& e) {
        // Only ParseError is rethrown with the path; other exceptions pass through unchanged.
        throw ParseError(utf8_path + ": " + e.what());
    }
}

}  // namespace

Value parse(std::string_view text) {
    WholeText source(text);
    return Parser(source).parse_document();
}

Value parse_file(const std::string& utf8_path) {
    LineChunkFile source(utf8_path);
    return naming_the_file(utf8_path, [&] { return Parser(source).parse_document(); });
}

void check(std::string_view text) {
    WholeText source(text);
    Checker(source).parse_document();
}

void check_file(const std::string& utf8_path) {
    LineChunkFile source(utf8_path);
    naming_the_file(utf8_path, [&] { Checker(source).parse_document(); });
}

}  // namespace json
