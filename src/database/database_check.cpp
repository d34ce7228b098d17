// The check of a database file just written: its bytes read back once and
// compared, by their fingerprint, with those the write made. Nothing is
// parsed or kept, so it takes about as long as reading the file.
#include <stdexcept>
#include <string>

#include "database/database_file.hpp"

namespace mde {

void check_written_json(const std::string& path, const ContentFingerprint& written) {
    const ContentFingerprint found = fingerprint_of_file(path);
    if (found == written) {
        return;
    }
    std::string message = path + ": the written file differs from what was written";
    if (found.size != written.size) {
        message += " (" + std::to_string(found.size) + " bytes where " +
                   std::to_string(written.size) + " were written)";
    }
    throw std::runtime_error(message);
}

}  // namespace mde
