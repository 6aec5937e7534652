# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers.
#
# The posix thread model is required: Qt and the project use std::thread and
# std::mutex, which the win32-thread-model compilers do not provide.
#
# Libraries are looked up in the mingw-w64 sysroot (/usr/x86_64-w64-mingw32, where
# Debian's zlib for Windows lives) and in the prefixes listed in KAP_WIN_PREFIXES
# (a CMake list; scripts/windows passes the cross-built Qt, Connector/C, libarchive
# and GoogleTest). The list may also come from the environment (semicolon-separated),
# so that try_compile projects and later re-runs of CMake see the same prefixes.
#
# Used both to cross-build those libraries and to build the project itself.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_SYSTEM_VERSION 10.0)

set(KAP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KAP_MINGW_TRIPLET}-windres)

if(NOT KAP_WIN_PREFIXES AND DEFINED ENV{KAP_WIN_PREFIXES})
  set(KAP_WIN_PREFIXES "$ENV{KAP_WIN_PREFIXES}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KAP_WIN_PREFIXES)

# Appended, never set: Qt's own CMake files add their install prefix to this list,
# and overwriting it would hide either Qt or the sysroot from later lookups.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KAP_MINGW_TRIPLET} ${KAP_WIN_PREFIXES})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)

# Programs (moc, rcc, uic, windres) are the build machine's; headers, libraries and
# package files only ever come from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
