# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which Qt needs):
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
#     -DCMAKE_PREFIX_PATH=<Qt for Windows> -DQT_HOST_PATH=/usr \
#     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
# or the preset "windows-cross" (CMakePresets.json), which scripts/windows.sh uses.
# The same file builds Qt for Windows itself from Debian's source.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LOJA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LOJA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LOJA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LOJA_MINGW}-windres)

# Libraries, headers and packages come from the MinGW sysroot and the Qt for
# Windows given in CMAKE_PREFIX_PATH; programs (moc, uic, rcc, ninja) from the
# building machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LOJA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A prefix given as a folder of its own is searched as a root too.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
endforeach()
