// The check of a database file just written: one reading that keeps
// nothing, at about the speed of reading the file.
#include <stdexcept>
#include <string>

#include "database/database_file.hpp"
#include "json/reader.hpp"

namespace mde {

void check_written_json(const std::string& path, std::size_t entries) {
    const std::optional<std::size_t> found = json::check_file_counting(path, "data");
    if (found != entries) {
        throw std::runtime_error(path + ": the written file holds " +
                                 (found ? std::to_string(*found) + " entries" : "no entry list") +
                                 " where " + std::to_string(entries) + " were written");
    }
}

}  // namespace mde
