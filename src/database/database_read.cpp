// Reading the database file: any JSON object holding "data_ver" and an array
// "data"; everything else in it is left as it was read.
#include <stdexcept>

#include "database/database_file.hpp"
#include "json/reader.hpp"
#include "support/replacing_file.hpp"

namespace mde {

json::Value read_json(const std::string& path) {
    // What saves of this database left when they were killed is cleared away
    // on opening it, as a save does, whether or not the file reads.
    remove_leftovers_of_saves(path);
    json::Value top = json::parse_file(path);
    if (top.is_object()) {
        const json::Object& object = top.as_object();
        const json::Value* data = object.find("data");
        if (object.contains("data_ver") && data != nullptr && data->is_array()) {
            return top;
        }
    }
    // Named like the reader's own failures, so the user knows which file it was.
    throw std::runtime_error(path + ": JSONフォーマットが不正です（{data_ver, data: []} 必須）");
}

}  // namespace mde
