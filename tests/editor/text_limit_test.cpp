/*
 * Checks that cut_to_characters counts code points, not bytes: it gives nothing when the text
 * already fits the limit, and otherwise the first limit characters, so "a🎵b" cut to 2 keeps the
 * four-byte note whole.
 */
#include "editor/text_limit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using mde::editor::cut_to_characters;

TEST(TextLimit, CutsAfterTheLimitByWholeCharacters) {
    const struct {
        std::string text;
        std::size_t limit;
        std::optional<std::string> expected;
    } cases[] = {
        {"", 0, std::nullopt},
        {"abc", 3, std::nullopt},
        {"abcd", 3, "abc"},
        {"曲曲曲", 3, std::nullopt},
        {"曲曲曲曲", 3, "曲曲曲"},
        {"a🎵b", 2, "a🎵"},
        {"🎵🎵", 1, "🎵"},
        {"x", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cut_to_characters(c.text, c.limit), c.expected) << c.text << " " << c.limit;
    }
}

}  // namespace
