/*
 * Keeps only the text from the current line's start on, dropping consumed lines at each add. It
 * remembers how far it has searched, so no byte is scanned twice for a line end.
 */
#include "bms/line_splitter.hpp"

namespace mde {

void LineSplitter::add(std::string_view text) {
    text_.erase(0, line_start_);
    searched_to_ -= line_start_;
    line_start_ = 0;
    text_ += text;
}

std::optional<std::string> LineSplitter::next_line() {
    // A CR that ended the last line swallows one following LF. The test waits until more text
    // exists, so a CR LF split across two pieces still ends only one line.
    if (after_cr_ && line_start_ < text_.size()) {
        after_cr_ = false;
        if (text_[line_start_] == '\n') {
            ++line_start_;
            searched_to_ = line_start_;
        }
    }
    const std::size_t end = text_.find_first_of("\r\n", searched_to_);
    if (end == std::string::npos) {
        searched_to_ = text_.size();
        return std::nullopt;
    }
    std::string line = text_.substr(line_start_, end - line_start_);
    after_cr_ = text_[end] == '\r';
    line_start_ = end + 1;
    searched_to_ = line_start_;
    return line;
}

std::optional<std::string> LineSplitter::last_line() {
    if (line_start_ >= text_.size()) {
        return std::nullopt;
    }
    std::string line = text_.substr(line_start_);
    line_start_ = text_.size();
    return line;
}

}  // namespace mde
