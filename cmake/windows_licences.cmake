# The licence texts that go with the Windows program: one for every component
# linked into music-data-editor.exe, each taken from the very source package or
# Debian package the build used, so that a new version brings its own text.
# They go into the zip's licenses/ folder beside the project's LICENSE, and
# into バージョン情報 (cmake/program_info.cmake). After every link a check
# reads the linker's map and fails the build when the program holds anything
# that no component here accounts for (cmake/check_linked_licences.cmake).
#
# In: mde_source_tcl8.6, mde_source_tk8.6, mde_source_icu (windows_third_party.cmake).
# Out: MDE_CARRIED_COMPONENTS, and for each of its ids mde_component_<id>_name,
#      _version, _licence and _file; the folder ${CMAKE_BINARY_DIR}/licenses.

set(MDE_LICENCES_DIR ${CMAKE_BINARY_DIR}/licenses)
set(mde_licence_texts ${CMAKE_BINARY_DIR}/licence-texts)
file(REMOVE_RECURSE ${MDE_LICENCES_DIR} ${mde_licence_texts})
file(MAKE_DIRECTORY ${MDE_LICENCES_DIR} ${mde_licence_texts})
set(MDE_CARRIED_COMPONENTS)
# How the check tells each component's part of the link: one line per rule,
# "id<TAB>kind<TAB>what" (kinds: member, archive, package).
set(mde_link_rules "")

find_program(MDE_DPKG_QUERY dpkg-query)
if(NOT MDE_DPKG_QUERY)
  message(FATAL_ERROR "dpkg-query is needed to find the licences of MinGW-w64's runtime")
endif()

# The text of a licence: a file whole, or the comments (C's /* */) it starts with.
function(mde_licence_text out file how)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "No licence text at ${file}")
  endif()
  file(READ "${file}" text)
  if(how STREQUAL "leading_comments")
    set(rest "${text}")
    set(text "")
    while(rest MATCHES "^[ \t\r\n]*/\\*(.*)$")
      set(rest "${CMAKE_MATCH_1}")
      string(FIND "${rest}" "*/" end)
      if(end EQUAL -1)
        message(FATAL_ERROR "A comment in ${file} has no end")
      endif()
      string(SUBSTRING "${rest}" 0 ${end} comment)
      string(STRIP "${comment}" comment)
      string(APPEND text "${comment}\n")
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endwhile()
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(STRIP "${text}" stripped)
  if(stripped STREQUAL "")
    message(FATAL_ERROR "The licence text in ${file} is empty")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# mde_component(ID NAME VERSION LICENCE TEXT_FILE HOW): lists a component and
# writes its text to licenses/ID.txt (CR LF, for Notepad) and, for the program,
# to the texts folder.
macro(mde_component id name version licence text_file how)
  mde_licence_text(mde_text "${text_file}" ${how})
  file(WRITE ${mde_licence_texts}/${id}.txt "${mde_text}")
  string(REPLACE "\n" "\r\n" mde_text "${mde_text}")
  file(WRITE ${MDE_LICENCES_DIR}/${id}.txt "${mde_text}")
  set(mde_component_${id}_name "${name}")
  set(mde_component_${id}_version "${version}")
  set(mde_component_${id}_licence "${licence}")
  set(mde_component_${id}_file ${mde_licence_texts}/${id}.txt)
  list(APPEND MDE_CARRIED_COMPONENTS ${id})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${text_file}")
endmacro()

macro(mde_link_rule id kind what)
  string(APPEND mde_link_rules "${id}\t${kind}\t${what}\n")
endmacro()

# A #define'd text of a C header: `#define NAME "value"`.
function(mde_header_text out header name)
  file(STRINGS "${header}" line REGEX "^#[ \t]*define[ \t]+${name}[ \t]+\"")
  if(NOT line MATCHES "\"([^\"]+)\"")
    message(FATAL_ERROR "No ${name} in ${header}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The Debian packages that hold the files the compiler links under these names.
function(mde_owning_packages out)
  set(packages)
  foreach(name IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" REALPATH)
    execute_process(COMMAND ${MDE_DPKG_QUERY} -S "${path}"
      OUTPUT_VARIABLE owner RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:,]+)")
      message(FATAL_ERROR "No Debian package holds ${path} (${name}), so its licence is unknown")
    endif()
    list(APPEND packages ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

# The upstream part of an installed Debian package's version.
function(mde_package_version out package)
  execute_process(COMMAND ${MDE_DPKG_QUERY} -W -f=\${Version} ${package}
    OUTPUT_VARIABLE version RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR version STREQUAL "")
    message(FATAL_ERROR "The package ${package} is not installed")
  endif()
  string(REGEX REPLACE "^[0-9]+:" "" version "${version}")
  string(REGEX REPLACE "-[^-]*$" "" version "${version}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Object names of the C sources of a folder, as an archive's members.
function(mde_object_names out dir)
  file(GLOB sources RELATIVE ${dir} ${dir}/*.c)
  list(TRANSFORM sources REPLACE "\\.c$" ".o")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

set(mde_tcl ${mde_source_tcl8.6})
set(mde_tk ${mde_source_tk8.6})
set(mde_icu ${mde_source_icu})

mde_header_text(mde_version ${mde_tcl}/generic/tcl.h TCL_PATCH_LEVEL)
mde_component(tcl Tcl ${mde_version} "Tcl/Tk License" ${mde_tcl}/license.terms whole)
mde_link_rule(tcl archive libtcl86.a)
mde_link_rule(tcl archive libtclstub86.a)

mde_header_text(mde_version ${mde_tk}/generic/tk.h TK_PATCH_LEVEL)
mde_component(tk Tk ${mde_version} "Tcl/Tk License" ${mde_tk}/license.terms whole)
mde_link_rule(tk archive libtk86.a)
mde_link_rule(tk archive libtkstub86.a)

mde_header_text(mde_version ${mde_icu}/source/common/unicode/uvernum.h U_ICU_VERSION)
mde_component(icu ICU ${mde_version} "ICU License" ${mde_icu}/LICENSE whole)
mde_link_rule(icu archive libmde_icu_common.a)

# Tcl builds zlib and LibTomMath from its own copies into its library.
set(mde_zlib ${mde_tcl}/compat/zlib)
mde_header_text(mde_version ${mde_zlib}/zlib.h ZLIB_VERSION)
mde_component(zlib zlib ${mde_version} "zlib License" ${mde_zlib}/zlib.h leading_comments)
mde_object_names(mde_members ${mde_zlib})
foreach(member IN LISTS mde_members)
  mde_link_rule(zlib member "libtcl86.a(${member})")
endforeach()

mde_component(libtommath LibTomMath "Tcl ${mde_component_tcl_version} に同梱" "Unlicense"
  ${mde_tcl}/libtommath/tommath.h leading_comments)
mde_object_names(mde_members ${mde_tcl}/libtommath)
foreach(member IN LISTS mde_members)
  mde_link_rule(libtommath member "libtcl86.a(${member})")
endforeach()

# GCC's runtime (libstdc++, libgcc) and MinGW-w64's (its C runtime start-up,
# winpthreads, the import libraries of Windows' own DLLs), linked in statically:
# the texts are the copyright files of the Debian packages that hold the files
# the compiler links under the names given.
macro(mde_runtime_component id name licence)
  mde_owning_packages(mde_packages ${ARGN})
  list(GET mde_packages 0 mde_package)
  mde_package_version(mde_version ${mde_package})
  mde_component(${id} "${name}" ${mde_version} "${licence}"
    /usr/share/doc/${mde_package}/copyright whole)
  foreach(package IN LISTS mde_packages)
    mde_link_rule(${id} package ${package})
  endforeach()
endmacro()
mde_runtime_component(gcc_runtime "GCC runtime (libstdc++, libgcc)"
  "GPL-3.0 with the GCC Runtime Library Exception" libstdc++.a libgcc.a libgcc_eh.a crtbegin.o)
mde_runtime_component(mingw_w64_runtime "MinGW-w64 runtime (CRT, winpthreads)"
  "ZPL-2.1, MIT and others" crt2.o libmingw32.a libmingwex.a libwinpthread.a libkernel32.a)

# The project's own libraries and objects are under its LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE mde_text)
string(REPLACE "\n" "\r\n" mde_text "${mde_text}")
file(WRITE ${MDE_LICENCES_DIR}/music-data-editor.txt "${mde_text}")

# The check after each link. It writes the list of the components it found
# linked; a failed check leaves no list, so the next build checks again.
set(mde_link_rules_file ${CMAKE_BINARY_DIR}/licence-link-rules.txt)
file(WRITE ${mde_link_rules_file} "${mde_link_rules}")
set(mde_link_map ${CMAKE_BINARY_DIR}/music-data-editor.map)
target_link_options(music-data-editor PRIVATE -Wl,-Map=${mde_link_map})
set(MDE_LINKED_COMPONENTS_FILE ${CMAKE_BINARY_DIR}/licence-linked-components.txt
  CACHE INTERNAL "The components the check found linked into the program, with their texts")
add_custom_command(
  OUTPUT ${MDE_LINKED_COMPONENTS_FILE}
  COMMAND ${CMAKE_COMMAND} -DMAP=${mde_link_map} -DRULES=${mde_link_rules_file}
    -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPROGRAM_DIR=${CMAKE_CURRENT_BINARY_DIR}
    -DOUT=${MDE_LINKED_COMPONENTS_FILE}
    -P ${PROJECT_SOURCE_DIR}/cmake/check_linked_licences.cmake
  DEPENDS music-data-editor ${mde_link_rules_file}
    ${PROJECT_SOURCE_DIR}/cmake/check_linked_licences.cmake
  COMMENT "Checking that every component linked into music-data-editor.exe has its licence text")
add_custom_target(mde_linked_licences ALL DEPENDS ${MDE_LINKED_COMPONENTS_FILE})
