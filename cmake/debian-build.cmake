# The build as Debian builds its own packages (dpkg-buildflags with all
# hardening on): stack protector, fortified C library calls, read-only
# relocations bound at start-up, position-independent executable (the
# compiler's default on Debian). Paths of the source and build folders are
# written as relative ones into everything the compiler leaves in the program,
# so two builds of the same sources in two folders give the same program.
#
# Not with the sanitizers, which do their own checking and do not mix with
# _FORTIFY_SOURCE; and only for GNU/Linux, whose linker these options are for.
option(LOJA_HARDEN "Build with Debian's hardening flags" ON)
if(LOJA_HARDEN AND NOT LOJA_SANITIZE AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE needs the optimiser; a Debug build has none.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-Wdate-time)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Reproducible: no folder of this machine in the program. GCC takes the last
# mapping that matches, so a build folder inside the source folder is named as
# the build folder.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
  # GCC's tracking of variables' locations for the debugger (by assignments)
  # comes out differently with precompiled headers made in folders of other
  # lengths: the program's code is the same, its build ID is not. The plain
  # tracking gives the same result in any folder.
  add_compile_options(-fno-var-tracking-assignments)
endif()
# The code generated for the window classes includes their headers by name,
# found through the include folders, not by a path from the build folder to
# the sources.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# Nor the time a picture file was last changed: the first format of the
# toolkit's compiled resources keeps no time stamps (the program never asks
# for them).
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
