# clang with LLVM's libc++, the C++ library of macOS, as a stand-in for it.
set(MDE_LLVM_VERSION 16 CACHE STRING "Version of clang and libc++")
set(CMAKE_C_COMPILER clang-${MDE_LLVM_VERSION})
set(CMAKE_CXX_COMPILER clang++-${MDE_LLVM_VERSION})
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
