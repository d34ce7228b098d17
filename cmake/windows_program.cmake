# The editor's own Windows resources: its manifest (DPI awareness, common
# controls 6, UTF-8 code page), version, icon made from the SVG, and the
# cursors and dialogs of the static Tk (MDE_TK_RC_DIR).

set(mde_windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(mde_made_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(MDE_VERSION_QUAD ${PROJECT_VERSION}.0)
configure_file(${mde_windows_dir}/music-data-editor.exe.manifest
  ${mde_made_dir}/music-data-editor.exe.manifest @ONLY)
configure_file(${mde_windows_dir}/mde_version.h.in ${mde_made_dir}/mde_version.h @ONLY)

find_program(MDE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MDE_IMAGEMAGICK_CONVERT NAMES convert-im6.q16 convert REQUIRED)
set(mde_icon_svg ${PROJECT_SOURCE_DIR}/packaging/music-data-editor.svg)
add_custom_command(
  OUTPUT ${mde_made_dir}/music-data-editor.ico
  COMMAND ${CMAKE_COMMAND} -E env CONVERT=${MDE_IMAGEMAGICK_CONVERT}
    ${mde_windows_dir}/make-icon ${mde_icon_svg} ${mde_made_dir}/music-data-editor.ico
  DEPENDS ${mde_icon_svg} ${mde_windows_dir}/make-icon
  COMMENT "Making the Windows icon from the SVG")

set(mde_rc ${mde_windows_dir}/music-data-editor.rc)
target_sources(music-data-editor PRIVATE ${mde_rc})
set_source_files_properties(${mde_rc} PROPERTIES OBJECT_DEPENDS
  "${mde_made_dir}/music-data-editor.ico;${mde_made_dir}/music-data-editor.exe.manifest;${mde_made_dir}/mde_version.h")
target_include_directories(music-data-editor PRIVATE ${mde_made_dir} ${MDE_TK_RC_DIR})
