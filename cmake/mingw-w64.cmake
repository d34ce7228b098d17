# Cross build for 64-bit Windows with MinGW-w64 (posix thread model, for
# std::thread and std::mutex). Test programs are linked statically and run
# under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MDE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MDE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MDE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MDE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MDE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The build machine's pkg-config files describe its own libraries, not
# Windows ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${MDE_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# GCC 12 warns falsely about "literal" + std::string at -O2 (its bug 105329).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
