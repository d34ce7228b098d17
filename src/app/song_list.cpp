// The song list: its rebuild, its selection, and the re-order of the database
// by song id. Every change is worked out first; only moves that cannot fail
// and the redraw come after.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/app.hpp"
#include "editor/song_list.hpp"
#include "support/log.hpp"

namespace mde {

namespace {

constexpr const char* kSortChoices[] = {"song_id_昇順", "song_id_降順", "title_昇順",
                                        "title_降順",   "artist_昇順",  "artist_降順"};

std::vector<const json::Value*> view_of(const json::Array& array) {
    std::vector<const json::Value*> view;
    view.reserve(array.size());
    for (const json::Value& value : array) {
        view.push_back(&value);
    }
    return view;
}

}  // namespace

std::vector<const json::Value*> App::_view_of_entries() const {
    return view_of(entries);
}

void App::_build_sort_and_search() {
    tk_.call({"ttk::label", sort_label, "-text", "並び替え"});
    tk_.call({"pack", sort_label, "-side", "left"});
    tk_.call({"ttk::combobox", sort_combo, "-state", "readonly", "-width", "18", "-values",
              tk::List(std::vector<std::string>(std::begin(kSortChoices), std::end(kSortChoices))),
              "-textvariable", sort_key.name()});
    tk_.call({"pack", sort_combo, "-side", "left", "-padx", "6"});
    // A pick rebuilds the list, also when it picks the item already shown.
    tk_.call({"bind", sort_combo, "<<ComboboxSelected>>",
              callback([this] { _refresh_list_quietly(); })});
    tk_.call({"ttk::label", search_label, "-text", "検索"});
    tk_.call({"pack", search_label, "-side", "left", "-padx", tk::List{"16", "2"}});
    tk_.call({"ttk::entry", search_entry, "-width", "40", "-textvariable", search_var.name()});
    tk_.call({"pack", search_entry, "-side", "left"});
    search_var.on_change([this](const std::string&) { _refresh_list_quietly(); });
}

void App::_build_song_list() {
    list_view_.build(list_pane, [this] { on_select(); });
}

App::ListRows App::_compute_rows(std::span<const json::Value* const> view) {
    ListRows rows;
    rows.positions = editor::list_positions(view, search_var.get(), sort_key.get());
    return rows;
}

App::ListRows App::_compute_rows(const json::Array& of_entries) {
    return _compute_rows(view_of(of_entries));
}

void App::_show_rows(ListRows rows) {
    filtered_indices = std::move(rows.positions);
    list_view_.show();
    if (!filtered_indices.empty()) {
        list_view_.select_row(0);
        // Delivered at once, so the form shows the first row when the
        // rebuild returns.
        on_select();
    }
}

void App::refresh_list() {
    _show_rows(_compute_rows(entries));
}

void App::_refresh_list_quietly() noexcept {
    try {
        refresh_list();
    } catch (...) {
        // The list keeps the rows of the last rebuild that worked.
    }
}

void App::on_select() {
    const std::optional<std::size_t> position = list_view_.selected();
    if (!position || *position >= entries.size()) {
        return;
    }
    fill_form(entries[*position]);
}

void App::after_save_refresh_select(std::size_t saved_position) {
    _select_saved(_compute_rows(entries), saved_position);
}

void App::_select_saved(ListRows rows, std::size_t saved_position) {
    _show_rows(std::move(rows));
    const auto row = std::find(filtered_indices.begin(), filtered_indices.end(), saved_position);
    if (row != filtered_indices.end()) {
        list_view_.select_row(static_cast<std::size_t>(row - filtered_indices.begin()));
        on_select();
    }
    update_next_id_label();
}

void App::cmd_sort_by_id() {
    ListRows rows;
    json::Array sorted;
    std::vector<std::size_t> order;
    try {
        order = editor::order_by_song_id(entries);
        std::vector<const json::Value*> view;
        view.reserve(order.size());
        for (std::size_t from : order) {
            view.push_back(&entries[from]);
        }
        rows = _compute_rows(view);
        sorted.reserve(entries.size());
    } catch (const std::exception& e) {
        log(std::string("[ERROR] sort_by_id failed: ") + e.what());
        dialogs_.show_error("エラー", std::string("並び替えに失敗しました。\n") + e.what());
        return;
    }
    for (std::size_t from : order) {
        sorted.push_back(std::move(entries[from]));
    }
    entries.swap(sorted);
    _show_rows(std::move(rows));
    status("song_idで並び替えました");
    log("[INFO] sort by song_id");
}

}  // namespace mde
