/*
 * Reads the file a chunk at a time into one growing buffer and hands out its front up to the last
 * line feed. The bytes after that feed stay in the buffer, marked by carry_begin_ and carry_end_,
 * and move to the front at the next call. When a read brings no line feed and the file goes on,
 * CutInLine picks a cut between tokens instead.
 */
#include "json/line_chunks.hpp"

#include <cstring>

namespace json {

LineChunkFile::LineChunkFile(const std::string& utf8_path, std::size_t chunk_size)
    : path_(utf8_path), file_(mde::open_for_reading(utf8_path)), chunk_size_(chunk_size) {}

std::string_view LineChunkFile::next(bool& last) {
    // What followed the last line feed moves to the front.
    const std::size_t carried = carry_end_ - carry_begin_;
    // When the carry already starts at 0 it is in place and is not moved.
    if (carried > 0 && carry_begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + carry_begin_, carried);
    }
    std::size_t filled = carried;
    carry_begin_ = carry_end_ = 0;
    // The piece begins a line, or follows a cut made outside a text.
    CutInLine cut_in_line;
    for (;;) {
        if (at_end_) {
            last = true;
            return {buffer_.data(), filled};
        }
        // Room for the carry plus a whole chunk. While no line feed and no cut turn up, as inside
        // a token longer than a chunk, the loop keeps reading and the buffer keeps growing.
        if (buffer_.size() < filled + chunk_size_) {
            buffer_.resize(filled + chunk_size_);
        }
        const std::size_t got =
            mde::read_some(file_.get(), buffer_.data() + filled, chunk_size_, path_);
        // A short read is taken as the end of the file.
        if (got < chunk_size_) {
            at_end_ = true;
        }
        // Only the new bytes can hold a line feed: the carried ones had none.
        const char* fresh = buffer_.data() + filled;
        filled += got;
        // Searching back from the end finds the last line feed. For example, new bytes "ab\ncd"
        // give the piece "ab\n" and carry "cd".
        for (const char* p = buffer_.data() + filled; p > fresh; --p) {
            if (p[-1] == '\n') {
                const auto cut = static_cast<std::size_t>(p - buffer_.data());
                carry_begin_ = cut;
                carry_end_ = filled;
                // With bytes left after the feed at the end of the file, `last` stays false, and
                // the next call hands them out through the at_end_ branch.
                last = at_end_ && cut == filled;
                if (last) {
                    carry_begin_ = carry_end_ = 0;
                }
                return {buffer_.data(), cut};
            }
        }
        if (!at_end_) {
            // cut_in_line lives for the whole call, so a second pass resumes at scanned_ and does
            // not rescan the earlier bytes.
            const std::size_t cut = cut_in_line.advance(buffer_.data(), filled);
            if (cut > 0) {
                carry_begin_ = cut;
                carry_end_ = filled;
                last = false;
                return {buffer_.data(), cut};
            }
        }
    }
}

std::size_t LineChunkFile::CutInLine::advance(const char* line, std::size_t size) {
    for (; scanned_ < size; ++scanned_) {
        const char c = line[scanned_];
        if (in_text_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                in_text_ = false;
            }
        } else if (c == '"') {
            in_text_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ':' || c == '[' ||
                   c == ']' || c == '{' || c == '}') {
            // The cut falls one past the delimiter, so the delimiter ends the handed-out piece:
            // `{"a":1,` cuts at 7.
            cut_ = scanned_ + 1;
        }
    }
    return cut_;
}

}  // namespace json
