// The JSON parser behind json::parse and json::parse_file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/json_value.hpp"
#include "database/line_chunks.hpp"

namespace json {

// Parses the one JSON value that a source holds. Each piece is checked as
// UTF-8 before it is parsed; after a parse error the remaining pieces are
// still checked, so that text that is not UTF-8 is reported as such wherever
// it stands.
class Parser {
  public:
    explicit Parser(ChunkSource& source);
    Value parse_document();

  private:
    using MemberIndex = std::unordered_map<std::string, std::size_t>;

    bool refill();
    void pass_piece(std::string_view piece);
    void check_utf8(std::string_view chunk, std::size_t first_line);
    void skip_white_space();
    Value parse_value();
    Value parse_object();
    Value parse_array();
    Value parse_number();
    bool next_item(char close, std::string_view refusal);
    std::string_view parse_text();
    std::string_view parse_escaped_text(const char* start);
    void decode_escape();
    unsigned read_hex4(const char* at) const;
    void expect_word(std::string_view word);
    std::optional<std::size_t> find_member(std::size_t base, std::string_view name,
                                           std::optional<MemberIndex>& index) const;
    void enter();
    [[noreturn]] void fail(std::string_view what) const;
    [[noreturn]] void fail_at(std::string_view what, const char* at) const;

    ChunkSource& source_;
    std::string_view chunk_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    const char* line_start_ = nullptr;
    std::size_t line_ = 1;
    std::size_t chunk_first_line_ = 1;
    std::size_t columns_before_ = 0;  // of the current line, in earlier pieces
    bool last_chunk_ = false;
    bool utf8_failed_ = false;
    int depth_ = 0;

    // Members and elements of the objects and arrays being read, innermost on
    // top; each takes its own range off when it closes, sized exactly.
    std::vector<Member> members_;
    std::vector<Value> elements_;
    // Per depth, the member names of the last object read there. The entries
    // of a database share their names in order, so a name that matches its
    // place in the previous object needs no search for an earlier duplicate.
    std::vector<std::vector<std::string>> shapes_;
    std::string text_;  // a text with escapes, decoded
};

}  // namespace json
