# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour, which has std::thread). Programs link statically, so that
# they run under Wine without the compiler's DLLs, and the tests run through
# Wine as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VANTORY_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VANTORY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTORY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTORY_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTORY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# GoogleTest is built from Debian's sources (package googletest) with this compiler.
set(VANTORY_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")

find_program(VANTORY_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VANTORY_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTORY_WINE})
endif()
