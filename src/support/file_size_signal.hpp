// A file size limit (ulimit -f) must make a write fail, not end the editor.
#pragma once

namespace mde {

// Ignores SIGXFSZ, whose default ends the process when a write passes the
// limit: the write then fails with EFBIG ("File too large") and the save
// reports it as it reports a full disk. Called once at start-up.
void ignore_file_size_signal() noexcept;

}  // namespace mde
