// Texts that would run as Tcl, or break a Tcl word, if they ever reached Tcl
// as script instead of as one word of data.
#pragma once

#include <string>
#include <vector>

namespace mde::testing {

inline const std::vector<std::string>& hostile_texts() {
    static const std::vector<std::string> texts = {
        "[exec touch pwned]",
        "{",
        "}",
        "\"",
        "$x",
        "\\",
        "a b",
        "; exec touch pwned",
        "{*}[exec touch pwned]",
        "line one\nline two",
        "%D %W",
        "",
    };
    return texts;
}

}  // namespace mde::testing
