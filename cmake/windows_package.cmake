# The Windows zip: `cmake --build <build> --target package` gives
# music-data-editor-<version>-windows-x64.zip with one folder of that name:
# the program, the Tcl and Tk script libraries it runs on, 使い方.txt and the
# licences in licenses/.
# Only what runs: no headers, demos, sample images or static libraries, and
# no time-zone data or clock locales (the program formats its own times).
# Every encoding stays: Tcl needs cp932 on a Japanese Windows.

set(mde_lib ${MDE_TCL_TK_PREFIX}/lib)
install(TARGETS music-data-editor RUNTIME DESTINATION .)
install(DIRECTORY ${mde_lib}/tcl8.6 DESTINATION lib
  PATTERN tzdata EXCLUDE
  PATTERN msgs EXCLUDE
  PATTERN http1.0 EXCLUDE
  PATTERN opt0.4 EXCLUDE
  PATTERN tclAppInit.c EXCLUDE)
# Tk's dialogs take their texts through msgcat, a Tcl module.
install(DIRECTORY ${mde_lib}/tcl8/ DESTINATION lib/tcl8 FILES_MATCHING PATTERN "msgcat-*.tm")
install(DIRECTORY ${mde_lib}/tk8.6 DESTINATION lib
  PATTERN demos EXCLUDE
  PATTERN images EXCLUDE
  PATTERN tkAppInit.c EXCLUDE)

# Notepad of every Windows version reads a UTF-8 text that starts with a
# byte-order mark (the file has one) and has CR LF line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/使い方.txt
  ${CMAKE_BINARY_DIR}/package/使い方.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package/使い方.txt DESTINATION .)

# The project's licence and that of every component linked into the program
# (cmake/windows_licences.cmake).
install(DIRECTORY ${CMAKE_BINARY_DIR}/licenses/ DESTINATION licenses)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME music-data-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME music-data-editor-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
