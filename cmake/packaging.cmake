# Installing the editor and packing it: `cmake --install` lays out the program
# as a freedesktop desktop expects it, and `--target package` makes a .deb of
# the same files with CPack.

include(GNUInstallDirs)

# Where the repository's docs/screenshot.png is published, for software centres.
# AppStream takes only a web address, and the project has none yet: without one
# the metainfo names no screenshot.
set(MDE_SCREENSHOT_URL "" CACHE STRING
    "Web address of docs/screenshot.png, named in the AppStream metainfo; empty names none")
if(MDE_SCREENSHOT_URL)
  set(MDE_SCREENSHOTS "<screenshots>
    <screenshot type=\"default\">
      <caption>The editor window with the example database opened</caption>
      <caption xml:lang=\"ja\">サンプルのデータベースを開いたエディタのウィンドウ</caption>
      <image>${MDE_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
else()
  set(MDE_SCREENSHOTS "")
  message(STATUS "MDE_SCREENSHOT_URL is not set: the metainfo names no screenshot")
endif()
set(MDE_PACKAGE_MAINTAINER
    "Music Data Editor maintainers <maintainers@users.noreply.c-seed-2f642e4a.example>"
    CACHE STRING "Maintainer of the .deb package")

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/music-data-editor)

install(TARGETS music-data-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc_dir})

# The copyright file in Debian's machine-readable format: the holder and the
# licence's terms as LICENSE states them.
set(mde_licence_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mde_licence_file})
file(READ ${mde_licence_file} mde_licence)
if(NOT mde_licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\" followed by its terms")
endif()
set(mde_copyright "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" mde_licence_paragraphs)
# Each line indented by one blank; an empty line is a lone full stop.
string(REPLACE "\n\n" "\n.\n" mde_licence_paragraphs "${mde_licence_paragraphs}")
string(REPLACE "\n" "\n " mde_licence_paragraphs " ${mde_licence_paragraphs}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${doc_dir})

if(UNIX AND NOT APPLE)
  # The desktop starts programs in the home folder; the launcher gives the
  # editor a folder of its own for app.log and config.json.
  set(launcher_dir ${CMAKE_INSTALL_LIBEXECDIR}/music-data-editor)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/start-in-data-folder
          DESTINATION ${launcher_dir})

  # The desktop entry names the launcher by its whole path, which is known
  # only when installing (CPack installs under /usr whatever the build's prefix).
  set(desktop_entry ${CMAKE_BINARY_DIR}/packaging/music-data-editor.desktop)
  install(CODE "
    set(MDE_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/packaging/music-data-editor.desktop.in\")
    set(MDE_DESKTOP_OUT \"${desktop_entry}\")
    set(MDE_LAUNCHER_DIR \"${launcher_dir}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake\")
  ")
  install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  configure_file(${PROJECT_SOURCE_DIR}/packaging/music-data-editor.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/music-data-editor.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/music-data-editor.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${MDE_ICON_SVG} DESTINATION ${icon_theme}/scalable/apps)
  foreach(size IN LISTS MDE_ICON_SIZES)
    install(FILES ${MDE_ICON_DIR}/${size}x${size}/apps/music-data-editor.png
            DESTINATION ${icon_theme}/${size}x${size}/apps)
  endforeach()

  # The manual page, and the changelog that a Debian package of its own making
  # keeps in its doc folder, compressed without a time stamp so that the same
  # sources give the same bytes.
  find_program(MDE_GZIP gzip REQUIRED)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
                 ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  set(gzipped)
  foreach(file IN ITEMS ${CMAKE_BINARY_DIR}/packaging/changelog
                        ${PROJECT_SOURCE_DIR}/packaging/music-data-editor.1)
    get_filename_component(name ${file} NAME)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
      COMMAND ${MDE_GZIP} -9 -n -c ${file} > ${CMAKE_BINARY_DIR}/packaging/${name}.gz
      DEPENDS ${file})
    list(APPEND gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  endforeach()
  add_custom_target(mde_gzipped_docs ALL DEPENDS ${gzipped})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_dir})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/music-data-editor.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_NAME music-data-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MDE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the song database of a rhythm game")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop editor for a rhythm game's song database, music_data.json:
find, edit, add and delete songs, take a song's title, genre and artist
from a BMS chart, and save the file back in the layout it was read in,
with a time-stamped backup beside it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# File drops need tkdnd; the window's Japanese texts need a font that has them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tkdnd, fonts-noto-cjk | fonts-japanese-gothic")

include(CPack)
