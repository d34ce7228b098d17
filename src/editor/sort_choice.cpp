/*
 * Maps the sort selector's text to a field, trying the prefixes in a fixed order.
 */
#include "editor/sort_choice.hpp"

namespace mde::editor {

SortChoice parse_sort_choice(std::string_view sort_key) {
    SortChoice choice;
    if (sort_key.starts_with("title")) {
        choice.field = SortField::Title;
    } else if (sort_key.starts_with("artist")) {
        choice.field = SortField::Artist;
    }
    // The direction is read from the suffix alone, so "title降順" also descends.
    choice.descending = sort_key.ends_with("_desc") || sort_key.ends_with("降順");
    return choice;
}

}  // namespace mde::editor
