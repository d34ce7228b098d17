// The entry form's twenty fields: built into the form's grid, each bound to
// its form field text ("var_" and the key), filled from an entry and read
// back as texts. Holds no entry of its own.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/widget_paths.hpp"
#include "editor/form_fields.hpp"
#include "json/value.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"

namespace mde {

using FormTexts = std::array<std::string, editor::FORM_FIELD_COUNT>;

class EntryFormView {
  public:
    EntryFormView(tk::Interp& tk, const WidgetPaths& paths);

    // The label and field of every key, in grid-row order, into the form's grid.
    void build();

    // The form field text of `key`; throws std::out_of_range for a key that
    // has no field.
    tk::TextVar& var(std::string_view key);
    // Each level key with its field, in level order.
    const std::vector<std::pair<std::string, std::string>>& level_entries() const noexcept {
        return level_entries_;
    }

    FormTexts texts() const;
    // Writes each field whose text differs; a field that shows its text
    // already is left alone (its cursor, selection and view stay).
    void set_texts(const FormTexts& texts);
    // Shows the entry's values; an element that is no object leaves the form as it is.
    void fill(const json::Value& entry);

  private:
    // A label and a field for `key` in grid row `row`, bound to a new text;
    // returns the field's path.
    std::string _add_labeled_entry(std::string_view key, int row, int width);

    tk::Interp& tk_;
    const WidgetPaths& paths_;
    std::array<std::unique_ptr<tk::TextVar>, editor::FORM_FIELD_COUNT> vars_;
    std::vector<std::pair<std::string, std::string>> level_entries_;
};

}  // namespace mde
