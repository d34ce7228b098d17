# The editor's icon in every size, made from its one SVG when the program is
# built: the PNGs of the hicolor theme (installed by cmake/packaging.cmake)
# and, compiled into the program, the sizes that its window shows.

find_program(MDE_RSVG_CONVERT rsvg-convert)
if(NOT MDE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (librsvg) is needed to make the icon's sizes: "
                      "scripts/install-deps installs it on Debian (librsvg2-bin)")
endif()

set(MDE_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/music-data-editor.svg)
set(MDE_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
# The usual sizes of the hicolor theme; the window gets the ones up to 128.
set(MDE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(MDE_WINDOW_ICON_SIZES 16 32 48 64 128)

set(icon_pngs)
foreach(size IN LISTS MDE_ICON_SIZES)
  set(png ${MDE_ICON_DIR}/${size}x${size}/apps/music-data-editor.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MDE_ICON_DIR}/${size}x${size}/apps
    COMMAND ${MDE_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${MDE_ICON_SVG}
    DEPENDS ${MDE_ICON_SVG}
    COMMENT "Making the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(mde_icons ALL DEPENDS ${icon_pngs})

set(window_pngs)
foreach(size IN LISTS MDE_WINDOW_ICON_SIZES)
  list(APPEND window_pngs ${MDE_ICON_DIR}/${size}x${size}/apps/music-data-editor.png)
endforeach()
set(icon_source ${CMAKE_BINARY_DIR}/generated/window_icon_images.cpp)
add_custom_command(
  OUTPUT ${icon_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${icon_source} "-DSIZES=${MDE_WINDOW_ICON_SIZES}"
          "-DPNGS=${window_pngs}" -P ${PROJECT_SOURCE_DIR}/cmake/embed_icons.cmake
  DEPENDS ${window_pngs} ${PROJECT_SOURCE_DIR}/cmake/embed_icons.cmake
  COMMENT "Building the window's icon into the program"
  VERBATIM)
add_library(mde_window_icon_images STATIC ${icon_source})
# The declarations it fulfils live in app/, beside the Tk facade they use.
target_link_libraries(mde_window_icon_images PRIVATE mde_tk)
target_link_libraries(mde_app PUBLIC mde_window_icon_images)
