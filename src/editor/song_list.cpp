#include "editor/song_list.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>

#include "editor/listed_members.hpp"
#include "editor/match_texts.hpp"
#include "editor/memory_hints.hpp"
#include "editor/search.hpp"
#include "editor/song_id.hpp"
#include "editor/sort_choice.hpp"
#include "editor/text_form.hpp"
#include "editor/unicode_text.hpp"
#include "editor/whole_number.hpp"

namespace mde::editor {

namespace {

template <typename Key>
struct Keyed {
    Key key;
    std::size_t position;
};

// The sort's member of an entry that the search takes: nullptr where missing.
using Taken = Keyed<const json::Value*>;

// Calls took(i, members) for each entry that the search key takes, in order.
// Every entry is checked to be an object, taken or not; the first that is
// none throws.
template <typename EntryAt, typename Took>
void for_each_taken(std::size_t count, EntryAt entry_at, const std::string& key, Took took) {
    std::string match_text;
    std::string lowered;
    for_each_listed(count, entry_at, !key.empty(),
                    [&](std::size_t i, const ListedMembers& members) {
                        if (!key.empty()) {
                            match_text.clear();
                            append_match_text(match_text, members);
                            lower_case_into(match_text, lowered);
                            if (lowered.find(key) == std::string::npos) {
                                return;
                            }
                        }
                        took(i, members);
                    });
}

// The entries that the search key takes, in order, each with its member
// `sorted_by`.
template <typename EntryAt>
std::vector<Taken> taken_entries(std::size_t count, EntryAt entry_at, const std::string& key,
                                 const json::Value* ListedMembers::*sorted_by) {
    std::vector<Taken> taken;
    if (key.empty()) {
        taken.reserve(count);
    }
    for_each_taken(count, entry_at, key, [&](std::size_t i, const ListedMembers& members) {
        taken.push_back({members.*sorted_by, i});
    });
    return taken;
}

// The positions of `keyed` sorted by key. Equal keys keep their order (that
// of the positions, which `keyed` holds ascending) in both directions: the
// position decides between them, so the sort needs no room of its own.
template <typename Key>
std::vector<std::size_t> sorted(std::vector<Keyed<Key>> keyed, bool descending) {
    std::sort(keyed.begin(), keyed.end(), [descending](const Keyed<Key>& a, const Keyed<Key>& b) {
        if (a.key < b.key) {
            return !descending;
        }
        if (b.key < a.key) {
            return descending;
        }
        return a.position < b.position;
    });
    std::vector<std::size_t> positions;
    positions.reserve(keyed.size());
    for (const Keyed<Key>& k : keyed) {
        positions.push_back(k.position);
    }
    return positions;
}

std::vector<std::size_t> sorted_by_song_id(const std::vector<Taken>& taken, bool descending) {
    // The usual case first: ids that fit 64 bits, compared as such.
    std::vector<Keyed<std::int64_t>> small;
    small.reserve(taken.size());
    for (const Taken& entry : taken) {
        const WholeNumber id = song_id_of(entry.key, entry.position, WholeNumber(0));
        if (!id.fits_int64()) {
            break;
        }
        small.push_back({id.as_int64(), entry.position});
    }
    if (small.size() == taken.size()) {
        return sorted(std::move(small), descending);
    }
    std::vector<Keyed<WholeNumber>> keyed;
    keyed.reserve(taken.size());
    for (const Taken& entry : taken) {
        keyed.push_back({song_id_of(entry.key, entry.position, WholeNumber(0)), entry.position});
    }
    return sorted(std::move(keyed), descending);
}

// A text as a sort key whose first sixteen bytes compare as two numbers, so
// that most comparisons need not reach the text on the heap.
struct TextKey {
    std::uint64_t head = 0;  // bytes 0 to 7, big-endian, padded with zeros
    std::uint64_t next = 0;  // bytes 8 to 15, the same
    std::string_view text;

    explicit TextKey(std::string_view key) : text(key) {
        constexpr std::size_t kWord = sizeof(std::uint64_t);
        for (std::size_t i = 0; i < 2 * kWord; ++i) {
            std::uint64_t& word = i < kWord ? head : next;
            word = (word << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
        }
    }
    // Where the words differ they order as the texts do: the zeros that pad
    // a shorter text stand below any byte of a longer one beginning alike.
    friend bool operator<(const TextKey& a, const TextKey& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        if (a.next != b.next) {
            return a.next < b.next;
        }
        return a.text < b.text;
    }
};

std::vector<std::size_t> sorted_by_text(const std::vector<Taken>& taken, bool descending) {
    // Texts are compared where they stand; only values of other kinds,
    // which few entries hold, have their text forms built.
    std::deque<std::string> built;
    std::vector<Keyed<TextKey>> keyed;
    keyed.reserve(taken.size());
    in_batches(
        taken.size(), [&](std::size_t i) { prefetch(taken[i].key); },
        [&](std::size_t i) { prefetch_text(taken[i].key); },
        [&](std::size_t i) {
            const json::Value* value = taken[i].key;
            std::string_view text;
            if (value != nullptr && value->is_string()) {
                text = value->as_string();
            } else if (value != nullptr) {
                text = built.emplace_back(text_form(*value));
            }
            keyed.push_back({TextKey(text), taken[i].position});
        });
    return sorted(std::move(keyed), descending);
}

template <typename EntryAt>
std::vector<std::size_t> listed(std::size_t count, EntryAt entry_at, std::string_view search_text,
                                SortChoice choice) {
    const json::Value* ListedMembers::*sorted_by = &ListedMembers::song_id;
    if (choice.field == SortField::Title) {
        sorted_by = &ListedMembers::title;
    } else if (choice.field == SortField::Artist) {
        sorted_by = &ListedMembers::artist;
    }
    const std::optional<std::string> key = search_key(search_text);
    std::vector<Taken> taken = taken_entries(count, entry_at, key.value_or(""), sorted_by);
    if (!key) {
        taken.clear();  // a search with a broken character matches nothing
    }
    return choice.field == SortField::SongId ? sorted_by_song_id(taken, choice.descending)
                                             : sorted_by_text(taken, choice.descending);
}

}  // namespace

void append_row_text(std::string& out, const json::Value& entry) {
    const ListedMembers members = listed_members(entry.as_object());
    if (members.song_id != nullptr) {
        append_text_form(out, *members.song_id);
    }
    out += "  ";
    if (members.title != nullptr) {
        append_text_form(out, *members.title);
    }
}

std::string row_text(const json::Value& entry) {
    std::string row;
    append_row_text(row, entry);
    return row;
}

std::vector<std::size_t> list_positions(const json::Array& entries, std::string_view search_text,
                                        SortChoice sort) {
    return listed(
        entries.size(), [&](std::size_t i) -> const json::Value& { return entries[i]; },
        search_text, sort);
}

std::vector<std::size_t> list_positions(std::span<const json::Value* const> entries,
                                        std::string_view search_text, SortChoice sort) {
    return listed(
        entries.size(), [&](std::size_t i) -> const json::Value& { return *entries[i]; },
        search_text, sort);
}

std::vector<std::size_t> list_positions(const json::Array& entries, std::string_view search_text,
                                        std::string_view sort_key) {
    return list_positions(entries, search_text, parse_sort_choice(sort_key));
}

std::vector<std::size_t> list_positions(std::span<const json::Value* const> entries,
                                        std::string_view search_text, std::string_view sort_key) {
    return list_positions(entries, search_text, parse_sort_choice(sort_key));
}

std::vector<std::size_t> ListedOrder::positions(const json::Array& entries, std::uint64_t revision,
                                                std::string_view search_text,
                                                std::string_view sort_key) {
    return positions(entries, revision, search_text, parse_sort_choice(sort_key));
}

std::vector<std::size_t> ListedOrder::positions(const json::Array& entries, std::uint64_t revision,
                                                std::string_view search_text, SortChoice choice) {
    if (!kept_ || kept_->revision != revision) {
        kept_.reset();
        Kept kept;
        kept.revision = revision;
        try {
            kept.texts.emplace(entries);
        } catch (const std::exception&) {
            // An element that is no object: every list fails below.
        }
        kept_ = std::move(kept);
    }
    if (kept_->texts && kept_->sorted_by != choice) {
        kept_->sorted_by = choice;
        kept_->order.reset();
        kept_->last.reset();
        try {
            kept_->order = list_positions(entries, "", choice);
        } catch (const std::exception&) {
            // Worked out below without the order, failing there if it must.
        }
    }
    if (!kept_->order) {
        return list_positions(entries, search_text, choice);
    }
    const std::vector<std::size_t>& order = *kept_->order;
    const std::optional<std::string> key = search_key(search_text);
    if (!key) {
        return {};  // a search with a broken character matches nothing
    }
    if (key->empty()) {
        return order;
    }
    std::optional<LastSearch>& last = kept_->last;
    if (last && !last->key.empty() && key->starts_with(last->key)) {
        // Every text that holds the longer key holds the shorter one: only
        // the rows of the search before can stay.
        last->rows = kept_->texts->holding(*key, last->rows);
        last->key = *key;
        return last->rows;
    }
    // Which entries the key takes, found in file order, which reads the
    // texts the way they lie; then picked out in the kept order.
    std::vector<char> taken(entries.size(), 0);
    const std::vector<std::size_t> holding = kept_->texts->holding(*key);
    for (const std::size_t position : holding) {
        taken[position] = 1;
    }
    std::vector<std::size_t> positions;
    positions.reserve(holding.size());
    for (const std::size_t position : order) {
        if (taken[position] != 0) {
            positions.push_back(position);
        }
    }
    last = LastSearch{*key, positions};
    return positions;
}

std::size_t ListedOrder::match_text_bytes() const noexcept {
    return kept_ && kept_->texts ? kept_->texts->bytes() : 0;
}

std::vector<std::size_t> order_by_song_id(const json::Array& entries) {
    return list_positions(entries, "", SortChoice{});
}

}  // namespace mde::editor
