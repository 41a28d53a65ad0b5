# Installs the DLLs that the Windows program and its plugins import, and those
# that these import in turn, read from each file's import table with MinGW's
# objdump: Qt's DLLs and the compiler's runtime; every other import is one of
# Windows' own. Run at installation (cmake/windows.cmake) with
#   LOJA_DLL_FILES    the program and the plugins, as installed
#   LOJA_DLL_FOLDERS  where the DLLs are
#   LOJA_OBJDUMP      objdump for PE files
#   LOJA_STRIP        strip for PE files (with --strip)
#   LOJA_DLL_DESTINATION  the installation folder
# The names in import tables are matched without regard to case, as Windows
# matches them.
set(wanted "^(qt6[a-z]*\\.dll|libstdc\\+\\+-6\\.dll|libgcc_s_seh-1\\.dll|libwinpthread-1\\.dll)$")
set(available)
foreach(folder IN LISTS LOJA_DLL_FOLDERS)
  file(GLOB dlls "${folder}/*.dll")
  list(APPEND available ${dlls})
endforeach()

if(CMAKE_INSTALL_DO_STRIP AND LOJA_STRIP)
  foreach(file IN LISTS LOJA_DLL_FILES)
    execute_process(COMMAND ${LOJA_STRIP} "${file}")
  endforeach()
endif()

set(queue ${LOJA_DLL_FILES})
set(installed)
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${LOJA_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${LOJA_OBJDUMP} cannot read ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" lower)
    list(FIND installed "${lower}" seen)
    if(NOT lower MATCHES "${wanted}" OR NOT seen EQUAL -1)
      continue()
    endif()
    set(source)
    foreach(candidate IN LISTS available)
      get_filename_component(candidate_name "${candidate}" NAME)
      string(TOLOWER "${candidate_name}" candidate_lower)
      if(candidate_lower STREQUAL lower)
        set(source "${candidate}")
        break()
      endif()
    endforeach()
    if(NOT source)
      message(FATAL_ERROR "${file} imports ${name}, which is in none of: ${LOJA_DLL_FOLDERS}")
    endif()
    list(APPEND installed ${lower})
    file(INSTALL DESTINATION "${LOJA_DLL_DESTINATION}" TYPE SHARED_LIBRARY FILES "${source}")
    get_filename_component(source_name "${source}" NAME)
    if(CMAKE_INSTALL_DO_STRIP AND LOJA_STRIP)
      execute_process(COMMAND ${LOJA_STRIP} "$ENV{DESTDIR}${LOJA_DLL_DESTINATION}/${source_name}")
    endif()
    list(APPEND queue "${source}")
  endforeach()
endwhile()
