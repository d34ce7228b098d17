# Writes the definitions of src/app/program_info.hpp into the build folder and
# adds them to mde_app: the project's version, the name and the text of its
# LICENSE, and the components carried inside the program with their licence
# texts (MDE_CARRIED_COMPONENTS with mde_component_<id>_name, _version,
# _licence and _file, from cmake/windows_licences.cmake; none where the
# program runs on the system's libraries).

# A text as it stands between the raw string's delimiters of the template.
function(mde_raw_text out text what)
  string(FIND "${text}" ")mde_text\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${what} holds the delimiter )mde_text\" of the program's texts")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(mde_licence_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mde_licence_file})
file(READ ${mde_licence_file} mde_licence_text)
string(REGEX MATCH "^[^\n]+" mde_licence_name "${mde_licence_text}")
mde_raw_text(mde_licence_text "${mde_licence_text}" LICENSE)

if(MDE_CARRIED_COMPONENTS)
  set(mde_components_body "    static constexpr CarriedComponent components[] = {\n")
  foreach(id IN LISTS MDE_CARRIED_COMPONENTS)
    file(READ ${mde_component_${id}_file} text)
    mde_raw_text(text "${text}" ${mde_component_${id}_file})
    string(APPEND mde_components_body
      "        {\"${mde_component_${id}_name}\", \"${mde_component_${id}_version}\",\n"
      "         \"${mde_component_${id}_licence}\",\n"
      "         R\"mde_text(${text})mde_text\"},\n")
  endforeach()
  string(APPEND mde_components_body "    };\n    return components;")
else()
  set(mde_components_body "    return {};")
endif()

set(mde_program_info ${CMAKE_BINARY_DIR}/generated/program_info.cpp)
configure_file(${PROJECT_SOURCE_DIR}/src/app/program_info.cpp.in ${mde_program_info} @ONLY)
target_sources(mde_app PRIVATE ${mde_program_info})
