// Cuts text that arrives in pieces into lines. A line ends at LF, at CR, or at
// CR LF taken together, also when the CR ends one piece and the LF begins the
// next.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mde {

class LineSplitter {
  public:
    void add(std::string_view text);

    // The next line that has its end, without the end; none until more text
    // brings one.
    std::optional<std::string> next_line();

    // Once all text is added and next_line has none: the last line, which
    // has no end, if it holds anything.
    std::optional<std::string> last_line();

  private:
    std::string text_;
    std::size_t line_start_ = 0;
    std::size_t searched_to_ = 0;  // no line end between line_start_ and here
    bool after_cr_ = false;        // an LF that comes next belongs to that CR
};

}  // namespace mde
