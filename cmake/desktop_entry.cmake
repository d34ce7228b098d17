# Run when installing (see cmake/packaging.cmake): writes the desktop entry
# MDE_DESKTOP_OUT from MDE_DESKTOP_IN with the whole path of the launcher in
# MDE_LAUNCHER_DIR under the prefix being installed to.

set(MDE_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${MDE_LAUNCHER_DIR}/start-in-data-folder")
# The path is one quoted word of the entry's Exec line: characters with a
# meaning there are refused rather than escaped.
if(MDE_LAUNCHER MATCHES "[\"`$\\\\%\n]")
  message(FATAL_ERROR "The desktop entry cannot name ${MDE_LAUNCHER}: "
                      "install under a prefix without \" ` $ \\ or %")
endif()
configure_file("${MDE_DESKTOP_IN}" "${MDE_DESKTOP_OUT}" @ONLY)
