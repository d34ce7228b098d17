#include "app/entry_form_view.hpp"

#include <stdexcept>

#include "editor/form_entry.hpp"

namespace mde {

EntryFormView::EntryFormView(tk::Interp& tk, const WidgetPaths& paths) : tk_(tk), paths_(paths) {}

std::string EntryFormView::_add_labeled_entry(std::string_view key, int row, int width) {
    const std::size_t index = editor::form_field_index(key);
    vars_[index] = std::make_unique<tk::TextVar>(tk_);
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
        if (field.level) {
            level_entries_.emplace_back(std::string(field.key), std::move(path));
        }
    }
}

tk::TextVar& EntryFormView::var(std::string_view key) {
    const std::size_t index = editor::form_field_index(key);
    if (index == editor::FORM_FIELD_COUNT) {
        throw std::out_of_range("no form field for " + std::string(key));
    }
    return *vars_[index];
}

FormTexts EntryFormView::texts() const {
    FormTexts texts;
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        texts[i] = vars_[i]->get();
    }
    return texts;
}

void EntryFormView::set_texts(const FormTexts& texts) {
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        // A field re-lays out and redraws at every write, even of the text it
        // shows: on every keystroke in the search, most fields keep theirs.
        if (vars_[i]->get() != texts[i]) {
            vars_[i]->set(texts[i]);
        }
    }
}

void EntryFormView::fill(const json::Value& entry) {
    if (entry.is_object()) {
        // Texts too long for a field are held back behind a notice.
        set_texts(editor::shown_form_texts(entry.as_object()));
    }
}

}  // namespace mde
