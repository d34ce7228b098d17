// What the program tells about itself in バージョン情報: its version, its
// licence, and the components the build carries inside the program, each with
// the text of its licence. The build writes the definitions from the project's
// version, its LICENSE and, for the Windows program, the sources of the
// components it links in (cmake/program_info.cmake).
#pragma once

#include <span>
#include <string_view>

namespace mde {

struct CarriedComponent {
    std::string_view name;
    std::string_view version;
    std::string_view licence;  // the licence's name
    std::string_view text;     // the licence's text, as the component's sources give it
};

std::string_view program_version();
// The name on the first line of LICENSE ("MIT License"), and the whole text.
std::string_view program_licence();
std::string_view program_licence_text();
// Empty where the program runs on the system's own libraries.
std::span<const CarriedComponent> carried_components();

}  // namespace mde
