// The program's arguments: nothing, or the path of one database to open at
// start instead of the last one. Anything else is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mde::editor {

struct CommandLine {
    // The database to open at start.
    std::optional<std::string> path;
    // Why the arguments are refused, as the user reads it; the program then
    // ends with exit status 2.
    std::optional<std::string> refusal;
};

// `args` without the program's own name. An argument that begins with "-" is
// taken for an option, of which there are none.
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace mde::editor
