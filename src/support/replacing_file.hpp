// Replacing a file as a whole: the new content goes to a fresh file beside the
// target and takes the target's place only once it is complete and on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/byte_sink.hpp"

namespace mde {

// Until commit() the target is untouched; destroyed without a successful
// commit(), the file removes what it wrote. Every failure throws
// std::runtime_error with the OS message and the target's path.
class ReplacingFile : public ByteSink {
  public:
    // Fails at once when the target is a directory or the new file cannot be
    // created (a missing directory, no permission).
    explicit ReplacingFile(const std::string& utf8_path);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view chunk) override;

    // Puts the written content on disk, gives it the permission bits of the
    // file it replaces (a new file keeps the default ones), and renames it
    // over the target.
    void commit();

  private:
    [[noreturn]] void fail(std::string_view what, const std::error_code& error) const;
    void create_temporary();
    void close_temporary();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
    std::size_t size_ = 0;  // bytes written so far
    bool keep_mode_ = false;
    unsigned mode_ = 0;
#endif
    bool committed_ = false;
};

}  // namespace mde
