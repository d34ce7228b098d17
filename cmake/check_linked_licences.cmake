# Run after music-data-editor.exe is linked (cmake -P): reads the linker's
# map and fails when the program holds any object that no listed component
# accounts for, so that a library newly linked in cannot ship without its
# licence text. Writes the components found, one per line ("id"), to OUT.
#
#   -DMAP=the linker's map  -DRULES=the rules file of windows_licences.cmake
#   -DBUILD_DIR=the build folder  -DPROGRAM_DIR=the program's own build folder
#   -DOUT=the list to write
#
# An object is the project's own when it is one of the program's objects or
# comes from one of its libraries (libmde_*.a in PROGRAM_DIR); a member rule
# names an archive's member, an archive rule an archive of the build, and a
# package rule a Debian package holding the file.

cmake_minimum_required(VERSION 3.20)
file(REMOVE ${OUT})
file(STRINGS ${RULES} rule_lines)
set(ids)
set(rule_keys)  # "kind what", and beside it the component's id
set(rule_ids)
foreach(line IN LISTS rule_lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 id)
  list(GET fields 1 kind)
  list(GET fields 2 what)
  list(APPEND ids ${id})
  list(APPEND rule_keys "${kind} ${what}")
  list(APPEND rule_ids ${id})
endforeach()
list(REMOVE_DUPLICATES ids)

# The component of a rule, or "" when there is none.
function(component_of out key)
  list(FIND rule_keys "${key}" index)
  set(id "")
  if(index GREATER -1)
    list(GET rule_ids ${index} id)
  endif()
  set(${out} "${id}" PARENT_SCOPE)
endfunction()

function(starts_with out text prefix)
  string(FIND "${text}" "${prefix}" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The map's list of archive members pulled in ("archive(member)" at the start
# of a line), and the object files loaded whole ("LOAD file").
file(STRINGS ${MAP} map_lines REGEX "^(LOAD .+|[^ \t][^(]*\\.a\\([^)]+\\))")
if(NOT map_lines)
  message(FATAL_ERROR "${MAP} lists nothing linked")
endif()
set(inputs)
foreach(line IN LISTS map_lines)
  if(line MATCHES "^LOAD (.+)$")
    set(loaded "${CMAKE_MATCH_1}")
    # "linker stubs" and "dll stuff" are the linker's own.
    if(NOT loaded MATCHES "\\.a$" AND NOT loaded MATCHES "^(linker stubs|dll stuff)$")
      list(APPEND inputs "${loaded}")
    endif()
  elseif(line MATCHES "^([^ \t][^(]*\\.a)\\(([^)]+)\\)")
    list(APPEND inputs "${CMAKE_MATCH_1}(${CMAKE_MATCH_2})")
  endif()
endforeach()
list(REMOVE_DUPLICATES inputs)

get_filename_component(program_dir "${PROGRAM_DIR}" REALPATH)
get_filename_component(build_dir "${BUILD_DIR}" REALPATH)
set(found)
set(unowned)  # outside the build: files for dpkg to name the package of
foreach(input IN LISTS inputs)
  set(member "")
  set(file "${input}")
  if(input MATCHES "^(.+)\\(([^)]+)\\)$")
    set(file "${CMAKE_MATCH_1}")
    set(member "${CMAKE_MATCH_2}")
  endif()
  # Paths in the map are relative to the build folder, where the linker runs.
  get_filename_component(file "${file}" REALPATH BASE_DIR "${build_dir}")
  get_filename_component(name "${file}" NAME)
  set(id "")
  if(member)
    component_of(id "member ${name}(${member})")
  endif()
  if(id STREQUAL "")
    component_of(id "archive ${name}")
  endif()
  starts_with(in_program "${file}" "${program_dir}/")
  starts_with(in_build "${file}" "${build_dir}/")
  if(NOT id STREQUAL "")
    list(APPEND found ${id})
  elseif((in_program AND member STREQUAL "") OR (in_build AND name MATCHES "^libmde_"))
    # The project's own, under its LICENSE: its objects, and its libraries
    # wherever in the build they are made (the icons' one is at the top).
  elseif(in_build)
    message(FATAL_ERROR "music-data-editor.exe links ${input}, of the build, and no licence "
      "is listed for it (cmake/windows_licences.cmake)")
  else()
    list(APPEND unowned "${file}")
  endif()
endforeach()

if(unowned)
  list(REMOVE_DUPLICATES unowned)
  execute_process(COMMAND dpkg-query -S ${unowned}
    OUTPUT_VARIABLE owners RESULT_VARIABLE status)
  string(REPLACE "\n" ";" owner_lines "${owners}")
  foreach(file IN LISTS unowned)
    set(package "")
    foreach(line IN LISTS owner_lines)
      if(line MATCHES "^([^:,]+)[^:]*: (.+)$" AND CMAKE_MATCH_2 STREQUAL file)
        set(package "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(package STREQUAL "")
      message(FATAL_ERROR "music-data-editor.exe links ${file}, which no Debian package holds, "
        "so no licence is known for it (cmake/windows_licences.cmake)")
    endif()
    component_of(id "package ${package}")
    if(id STREQUAL "")
      message(FATAL_ERROR "music-data-editor.exe links ${file} of the Debian package ${package}, "
        "and no licence is listed for it (cmake/windows_licences.cmake)")
    endif()
    list(APPEND found ${id})
  endforeach()
endif()

# In the order the components are listed.
set(linked)
foreach(id IN LISTS ids)
  if(id IN_LIST found)
    list(APPEND linked ${id})
  endif()
endforeach()
list(JOIN linked ", " names)
message(STATUS "music-data-editor.exe links, each with its licence text: ${names}")
list(JOIN linked "\n" text)
file(WRITE ${OUT} "${text}\n")
