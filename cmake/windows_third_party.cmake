# Tcl/Tk 8.6 and ICU for the Windows cross build. Debian has none of them built
# for Windows, so their Debian source packages are fetched by name once per
# build folder (scripts/fetch-sources) and built here with the same MinGW-w64.
#
# Tcl and Tk are built static, from their own win/ builds, and linked into the
# program: the archive then holds one executable and the script libraries, with
# no DLL that could be picked up from another folder first, and the test
# programs (linked static like everything in this build) run under wine as
# they are. A static Tk carries its cursors and dialogs as resources of the
# executable: mde_tk_resources (or the program's own .rc) brings them.
#
# Out: MDE_ICU_SOURCE (unless already set), the interface target mde_tcl_tk,
#      the object library mde_tk_resources, MDE_TCL_TK_PREFIX (the built
#      libraries, headers and lib/tcl8.6, lib/tk8.6), MDE_TK_RC_DIR.

include(ExternalProject)

set(MDE_SOURCES_DIR ${CMAKE_BINARY_DIR}/sources)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-sources --dest ${MDE_SOURCES_DIR} tcl8.6 tk8.6 icu
  OUTPUT_VARIABLE mde_fetched
  RESULT_VARIABLE mde_fetch_status)
if(NOT mde_fetch_status EQUAL 0)
  message(FATAL_ERROR "Could not fetch the sources of Tcl, Tk and ICU (scripts/fetch-sources)")
endif()
string(REPLACE "\n" ";" mde_fetched_lines "${mde_fetched}")
foreach(line IN LISTS mde_fetched_lines)
  if(line MATCHES "^([^\t]+)\t([^\t]+)\t(.+)$")
    set(mde_source_${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
    message(STATUS "Source package ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  endif()
endforeach()
foreach(package tcl8.6 tk8.6 icu)
  if(NOT IS_DIRECTORY "${mde_source_${package}}")
    message(FATAL_ERROR "scripts/fetch-sources gave no folder for ${package}")
  endif()
endforeach()

if(NOT MDE_ICU_SOURCE)
  set(MDE_ICU_SOURCE ${mde_source_icu}/source CACHE PATH "" FORCE)
endif()

set(MDE_TCL_TK_PREFIX ${CMAKE_BINARY_DIR}/tcltk CACHE INTERNAL "Tcl/Tk built for Windows")
set(MDE_TK_RC_DIR ${mde_source_tk8.6}/win/rc)
set(mde_host x86_64-w64-mingw32)
set(mde_cc ${mde_host}-gcc)
find_program(MDE_CCACHE ccache)
if(MDE_CCACHE)
  set(mde_cc "${MDE_CCACHE} ${mde_cc}")
endif()
# The machine is shared: both builds run with two jobs at a low priority.
set(mde_make nice make -j2)

ExternalProject_Add(mde_tcl_build
  SOURCE_DIR ${mde_source_tcl8.6}
  BINARY_DIR ${MDE_TCL_TK_PREFIX}/tcl-build
  INSTALL_DIR ${MDE_TCL_TK_PREFIX}
  CONFIGURE_COMMAND <SOURCE_DIR>/win/configure --host=${mde_host} --prefix=<INSTALL_DIR>
    --enable-64bit --disable-shared --enable-threads "CC=${mde_cc}"
  BUILD_COMMAND ${mde_make}
  INSTALL_COMMAND make install-binaries install-libraries
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libtcl86.a <INSTALL_DIR>/lib/libtclstub86.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

ExternalProject_Add(mde_tk_build
  DEPENDS mde_tcl_build
  SOURCE_DIR ${mde_source_tk8.6}
  BINARY_DIR ${MDE_TCL_TK_PREFIX}/tk-build
  INSTALL_DIR ${MDE_TCL_TK_PREFIX}
  CONFIGURE_COMMAND <SOURCE_DIR>/win/configure --host=${mde_host} --prefix=<INSTALL_DIR>
    --enable-64bit --disable-shared --enable-threads --with-tcl=${MDE_TCL_TK_PREFIX}/tcl-build
    "CC=${mde_cc}"
  BUILD_COMMAND ${mde_make}
  INSTALL_COMMAND make install-binaries install-libraries
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libtk86.a <INSTALL_DIR>/lib/libtkstub86.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

file(MAKE_DIRECTORY ${MDE_TCL_TK_PREFIX}/include)
add_library(mde_tcl_tk INTERFACE)
add_dependencies(mde_tcl_tk mde_tk_build)
target_include_directories(mde_tcl_tk SYSTEM INTERFACE ${MDE_TCL_TK_PREFIX}/include)
target_compile_definitions(mde_tcl_tk INTERFACE STATIC_BUILD)
target_link_libraries(mde_tcl_tk INTERFACE
  ${MDE_TCL_TK_PREFIX}/lib/libtk86.a ${MDE_TCL_TK_PREFIX}/lib/libtkstub86.a
  ${MDE_TCL_TK_PREFIX}/lib/libtcl86.a ${MDE_TCL_TK_PREFIX}/lib/libtclstub86.a
  # What Tk and Tcl use of Windows (their tkConfig.sh and tclConfig.sh).
  netapi32 kernel32 user32 advapi32 userenv ws2_32
  gdi32 comdlg32 imm32 comctl32 shell32 uuid ole32 oleaut32)

# Tk's own resources, for the test programs; the editor's .rc includes them itself.
add_library(mde_tk_resources OBJECT ${PROJECT_SOURCE_DIR}/packaging/windows/tk_resources.rc)
target_include_directories(mde_tk_resources PRIVATE ${MDE_TK_RC_DIR})
