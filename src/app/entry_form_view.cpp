/*
 * Builds one label and one entry per form field, and keeps the form model and the entries in step
 * both ways. Each entry is bound to a text variable seeded from the model. A change to the
 * variable is passed to model_.type, and show copies the model's texts back into the entries.
 * vars_ is filled only by build, so var and show need build to have run first.
 */
#include "app/entry_form_view.hpp"

#include <stdexcept>

namespace mde {

EntryFormView::EntryFormView(tk::Interp& tk, const WidgetPaths& paths, editor::FormModel& model)
    : tk_(tk), paths_(paths), model_(model) {}

std::string EntryFormView::_add_labeled_entry(std::string_view key, int row, int width) {
    const std::size_t index = editor::form_field_index(key);
    // The variable starts out holding the model's current text for the field.
    vars_[index] = std::make_unique<tk::TextVar>(tk_, model_.text(index));
    // Every write the model did not make is the user's.
    vars_[index]->on_change([this, index](const std::string& text) { model_.type(index, text); });
    const std::string label = paths_.label_of(key);
    std::string field = paths_.field_of(key);
    tk_.call({"ttk::label", label, "-text", key});
    tk_.call({"grid", label, "-row", std::to_string(row), "-column", "0", "-sticky", "e", "-padx",
              tk::List{"0", "6"}, "-pady", "2"});
    tk_.call({"ttk::entry", field, "-width", std::to_string(width), "-textvariable",
              vars_[index]->name()});
    tk_.call(
        {"grid", field, "-row", std::to_string(row), "-column", "1", "-sticky", "w", "-pady", "2"});
    return field;
}

void EntryFormView::build() {
    for (const editor::FormField& field : editor::FORM_FIELDS) {
        std::string path = _add_labeled_entry(field.key, field.grid_row, field.width);
        // Only level fields are kept for level_entries, in the table's order.
        if (field.level) {
            level_entries_.emplace_back(std::string(field.key), std::move(path));
        }
    }
}

tk::TextVar& EntryFormView::var(std::string_view key) {
    const std::size_t index = editor::form_field_index(key);
    // form_field_index returns FORM_FIELD_COUNT for a key it does not know, one past the last
    // field.
    if (index == editor::FORM_FIELD_COUNT) {
        throw std::out_of_range("no form field for " + std::string(key));
    }
    return *vars_[index];
}

std::optional<std::size_t> EntryFormView::field_at(std::string_view path) const {
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        if (paths_.field_of(editor::FORM_FIELDS[i].key) == path) {
            return i;
        }
    }
    return std::nullopt;
}

void EntryFormView::show() {
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        // A field re-lays out and redraws at every write, even of the text it
        // shows: on every keystroke in the search, most fields keep theirs.
        if (vars_[i]->get() != model_.text(i)) {
            vars_[i]->set(model_.text(i));
        }
    }
}

}  // namespace mde
