// Reading the database file: any JSON object holding "data_ver" and an array
// "data"; everything else in it is left as it was read.
#include <optional>
#include <stdexcept>
#include <string>

#include "database/database_file.hpp"
#include "database/interrupted_save.hpp"
#include "json/reader.hpp"
#include "support/files.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

// A file that a save written in place left unfinished is named as such,
// with its backup, rather than as bytes that are no UTF-8.
void refuse_an_interrupted_save(const std::string& path) {
    std::string head(kInterruptedSaveMarkMax, '\0');
    try {
        FilePtr file = open_for_reading(path);
        head.resize(read_some(file.get(), head.data(), head.size(), path));
    } catch (const std::exception&) {
        return;  // the reader reports what is wrong with the file
    }
    if (const std::optional<std::string> backup = interrupted_save_backup(head)) {
        throw std::runtime_error(
            path + ": このファイルへの保存は途中で中断されたため、データベースとして読めません。" +
            (backup->empty() ? std::string("バックアップはありません。")
                             : "バックアップ：" + *backup));
    }
}

}  // namespace

json::Value read_json(const std::string& path) {
    // What saves of this database left when they were killed is cleared away
    // on opening it, as a save does, whether or not the file reads.
    remove_leftovers_of_saves(path);
    refuse_an_interrupted_save(path);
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
