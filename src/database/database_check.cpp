// The check of a database file just written: its bytes read back once and
// compared, by their fingerprint, with those the write made. Nothing is kept,
// and nothing parsed unless the write came near the reader's limits, so it
// takes about as long as reading the file.
#include <stdexcept>
#include <string>

#include "database/database_file.hpp"
#include "json/reader.hpp"

namespace mde {

void check_written_json(const std::string& path, const WrittenJson& written) {
    const ContentFingerprint found = fingerprint_of_file(path);
    if (found == written.bytes) {
        if (written.near_reader_limits) {
            json::check_file(path);  // the reader's own refusal, naming the file
        }
        return;
    }
    std::string message = path + ": the written file differs from what was written";
    if (found.size != written.bytes.size) {
        message += " (" + std::to_string(found.size) + " bytes where " +
                   std::to_string(written.bytes.size) + " were written)";
    }
    throw std::runtime_error(message);
}

}  // namespace mde
