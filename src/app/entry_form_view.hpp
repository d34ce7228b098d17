// The entry form's twenty fields: built into the form's grid from the table
// of the form's keys, each bound to its form field text ("var_" and the key).
// They show the form model and tell it what the user typed; the view holds
// no text of its own.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/widget_paths.hpp"
#include "editor/form_fields.hpp"
#include "editor/form_model.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"

namespace mde {

using FormTexts = editor::FormTexts;

class EntryFormView {
  public:
    EntryFormView(tk::Interp& tk, const WidgetPaths& paths, editor::FormModel& model);

    // The label and field of every key, in grid-row order, into the form's grid.
    void build();

    // The form field text of `key`; throws std::out_of_range for a key that
    // has no field.
    tk::TextVar& var(std::string_view key);
    // Each level key with its field, in level order.
    const std::vector<std::pair<std::string, std::string>>& level_entries() const noexcept {
        return level_entries_;
    }
    // The field of the form whose widget is `path`, if any.
    std::optional<std::size_t> field_at(std::string_view path) const;

    // Shows the model's texts: writes each field whose text differs; a field
    // that shows its text already is left alone (its cursor, selection and
    // view stay).
    void show();

  private:
    // A label and a field for `key` in grid row `row`, bound to a new text;
    // returns the field's path.
    std::string _add_labeled_entry(std::string_view key, int row, int width);

    tk::Interp& tk_;
    const WidgetPaths& paths_;
    editor::FormModel& model_;
    std::array<std::unique_ptr<tk::TextVar>, editor::FORM_FIELD_COUNT> vars_;
    std::vector<std::pair<std::string, std::string>> level_entries_;
};

}  // namespace mde
