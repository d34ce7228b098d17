#include <stdexcept>
#include <string>

#include "app/app.hpp"

namespace mde {

// Every entry in file order, for now; the search and the sort join later.
// Like every rebuild, it checks everything before it changes anything, so a
// failure leaves the list as it was.
void App::refresh_list() {
    std::vector<std::size_t> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_object()) {
            throw std::runtime_error("data[" + std::to_string(i) + "] is " +
                                     std::string(json::kind_name(entries[i].kind())) +
                                     ", not an object");
        }
        rows.push_back(i);
    }
    filtered_indices = std::move(rows);
}

}  // namespace mde
