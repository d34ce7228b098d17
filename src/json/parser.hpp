// The JSON grammar behind json::parse, json::parse_file and json::check_file.
//
// The parser reads the text and hands what it finds to a builder: ValueBuilder
// makes the Value, NothingBuilt makes nothing, for a read that only checks.
// Both readings follow the one grammar with the same limits and errors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "json/line_chunks.hpp"
#include "json/nothing_built.hpp"
#include "json/value_builder.hpp"

namespace json {

// Parses the one JSON value that a source holds. Each piece is checked as
// UTF-8 before it is parsed; after a parse error the remaining pieces are
// still checked, so that text that is not UTF-8 is reported as such wherever
// it stands.
template <typename Builder>
class BasicParser {
  public:
    using Item = typename Builder::Item;

    // The builder is made from `builder_arguments`.
    template <typename... BuilderArguments>
    explicit BasicParser(ChunkSource& source, BuilderArguments&&... builder_arguments)
        : source_(source), builder_(std::forward<BuilderArguments>(builder_arguments)...) {}
    Item parse_document();

  private:
    bool refill();
    void pass_piece(std::string_view piece);
    void check_utf8(std::string_view chunk, std::size_t first_line);
    // Inline for the many calls that find a token at once.
    void skip_white_space() {
        if (p_ == end_ || static_cast<unsigned char>(*p_) <= ' ') {
            skip_white_space_run();
        }
    }
    void skip_white_space_run();
    Item parse_value();
    Item parse_object();
    Item parse_array();
    Item parse_number();
    bool next_item(char close, std::string_view refusal);
    std::string_view parse_text();
    std::string_view parse_escaped_text(const char* start);
    void decode_escape();
    unsigned read_hex4(const char* at) const;
    void expect_word(std::string_view word);
    void enter();
    [[noreturn]] void fail(std::string_view what) const;
    [[noreturn]] void fail_at(std::string_view what, const char* at) const;

    ChunkSource& source_;
    Builder builder_;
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
    std::string text_;  // a text with escapes, decoded
};

using Parser = BasicParser<ValueBuilder>;
using Checker = BasicParser<NothingBuilt>;

}  // namespace json
