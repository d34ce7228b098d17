/*
 * Reads a file as pieces that each end just after a line feed, apart from the last, so that no
 * line is split between two pieces. Each next() call moves the bytes left after the previous cut
 * to the front of the buffer. It then reads chunk_size_ bytes at a time until a line feed turns up
 * among the new bytes or the file ends. The returned view points into the reused buffer, so it
 * holds only until the next call.
 */
#include "database/line_chunks.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/paths.hpp"

namespace json {

namespace {

std::FILE* open_for_reading(const std::string& utf8_path) {
#ifdef _WIN32
    return _wfopen(mde::path_from_utf8(utf8_path).c_str(), L"rb");
#else
    return std::fopen(mde::path_from_utf8(utf8_path).c_str(), "rb");
#endif
}

}  // namespace

LineChunkFile::LineChunkFile(const std::string& utf8_path, std::size_t chunk_size)
    : path_(utf8_path), file_(open_for_reading(utf8_path)), chunk_size_(chunk_size) {
    // errno is read straight after the failed open, before any other call can change it.
    if (!file_) {
        throw std::runtime_error(
            mde::os_error_text("cannot open", mde::path_from_utf8(path_), errno));
    }
}

std::string_view LineChunkFile::next(bool& last) {
    // What followed the last line feed moves to the front.
    const std::size_t carried = carry_end_ - carry_begin_;
    if (carried > 0 && carry_begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + carry_begin_, carried);
    }
    std::size_t filled = carried;
    carry_begin_ = carry_end_ = 0;
    for (;;) {
        if (at_end_) {
            last = true;
            return {buffer_.data(), filled};
        }
        // The buffer grows to hold the carried bytes plus one full chunk. For example, 100 carried
        // bytes and a 4096-byte chunk need 4196 bytes; a line longer than a chunk keeps growing
        // it.
        if (buffer_.size() < filled + chunk_size_) {
            buffer_.resize(filled + chunk_size_);
        }
        const std::size_t got = std::fread(buffer_.data() + filled, 1, chunk_size_, file_.get());
        if (got < chunk_size_) {
            if (std::ferror(file_.get())) {
                throw std::runtime_error(
                    mde::os_error_text("cannot read", mde::path_from_utf8(path_), errno));
            }
            // A short read with no error means the file has ended.
            at_end_ = true;
        }
        // Only the new bytes can hold a line feed: the carried ones had none.
        const char* fresh = buffer_.data() + filled;
        filled += got;
        // Scanning backwards from the end finds the last line feed, so the piece is as long as it
        // can be.
        for (const char* p = buffer_.data() + filled; p > fresh; --p) {
            if (p[-1] == '\n') {
                const auto cut = static_cast<std::size_t>(p - buffer_.data());
                carry_begin_ = cut;
                carry_end_ = filled;
                // A piece is last only if the file has ended and nothing follows the cut.
                // Otherwise the trailing bytes come back in the next call, through the at_end_
                // branch.
                last = at_end_ && cut == filled;
                if (last) {
                    carry_begin_ = carry_end_ = 0;
                }
                return {buffer_.data(), cut};
            }
        }
    }
}

}  // namespace json
