// The song list without its window: which entries it shows, in which order,
// and how each row reads; and the re-order of the database by song id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/match_texts.hpp"
#include "editor/sort_choice.hpp"
#include "json/value.hpp"

namespace mde::editor {

// The text form of the entry's song_id, two spaces, the text form of its
// title ("" for either where missing). `entry` must be an object.
std::string row_text(const json::Value& entry);
// The same, appended to `out`.
void append_row_text(std::string& out, const json::Value& entry);

// The positions in `entries` of the list's rows, in row order: the entries
// whose lower-cased match text holds search_key(search_text) as one run (all
// of them for an empty key), stably sorted as parse_sort_choice(sort_key)
// says: by song id as a whole number (missing: 0), or by the text form of
// title or artist byte by byte, which is code point order (missing: "").
// Ties keep their order in `entries` in both directions.
//
// Throws, before anything is returned, when an element is not an object, or,
// under a sort by song id, when the song_id of a listed entry is no whole
// number (NotAWholeNumber). The ids of entries that the search leaves out
// are not read.
std::vector<std::size_t> list_positions(const json::Array& entries, std::string_view search_text,
                                        std::string_view sort_key);
// The same over entries given by pointer, for an order that the database does
// not have yet: positions, and places in messages, index `entries`.
std::vector<std::size_t> list_positions(std::span<const json::Value* const> entries,
                                        std::string_view search_text, std::string_view sort_key);
// The same two for a sort already chosen.
std::vector<std::size_t> list_positions(const json::Array& entries, std::string_view search_text,
                                        SortChoice sort);
std::vector<std::size_t> list_positions(std::span<const json::Value* const> entries,
                                        std::string_view search_text, SortChoice sort);

// list_positions() again and again over the same entries, as the search
// text changes. While the entries stay as they are, every entry's
// lower-cased match text is kept (made once, in one pass), and the whole
// database's sorted order per sort choice, so that a search only looks for
// its key in the kept texts (the sort is stable, so the entries it takes
// stand in the kept order as their own sort would put them). A key that
// extends the one before looks only among the rows that one found.
class ListedOrder {
  public:
    // What list_positions(entries, search_text, sort_key) gives or throws.
    // `revision` names the entries as they stand: the same number must mean
    // the same entries.
    std::vector<std::size_t> positions(const json::Array& entries, std::uint64_t revision,
                                       std::string_view search_text, std::string_view sort_key);
    std::vector<std::size_t> positions(const json::Array& entries, std::uint64_t revision,
                                       std::string_view search_text, SortChoice sort);

    // The entries asked about last are now named `revision`: they were
    // moved, not changed.
    void renumber(std::uint64_t revision) noexcept {
        if (kept_) {
            kept_->revision = revision;
        }
    }

    // The memory that the kept match texts take, in bytes.
    std::size_t match_text_bytes() const noexcept;

  private:
    struct LastSearch {
        std::string key;  // as search_key() gave it
        std::vector<std::size_t> rows;
    };
    struct Kept {
        std::uint64_t revision = 0;
        // Empty when an element is no object: every list then fails.
        std::optional<MatchTexts> texts;
        // Empty when the whole database could not be sorted (an id that is
        // no whole number, which a search may yet leave out): every list is
        // then worked out on its own.
        std::optional<std::vector<std::size_t>> order;
        std::optional<SortChoice> sorted_by;  // what `order` was tried for
        std::optional<LastSearch> last;       // in the kept order
    };
    std::optional<Kept> kept_;
};

// The permutation that sorts `entries` ascending by song id (missing: 0),
// stably: element i is the position of the entry that goes to place i. Every
// key is read before it returns; throws as list_positions() does.
std::vector<std::size_t> order_by_song_id(const json::Array& entries);

}  // namespace mde::editor
