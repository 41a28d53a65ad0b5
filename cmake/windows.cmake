# The Windows program, its installation and its installer.
#   cmake --install build-windows --prefix DIR     (scripts/windows.sh: DIR = build-windows/Loja)
#   cpack --config build-windows/CPackConfig.cmake (the NSIS installer)
# put into one folder, which runs as it is on any 64-bit Windows:
#   loja.exe, with its icon, version information and manifest as resources;
#   the DLLs it loads (Qt's, the compiler's runtime), found by reading what
#   each file imports, and nothing else;
#   platforms/qwindows.dll, styles/qwindowsvistastyle.dll and qt.conf, which
#   names this folder as the only place for the toolkit's plugins;
#   fonts/: the stand-in for "MS Sans Serif" and DejaVu Sans Condensed, with
#   their licences; translations/: the toolkit's Brazilian Portuguese;
#   licenses/: the program's, the toolkit's and the runtime's.

# Installing and packing need the program only, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# A program of the graphical subsystem: no console window opens with it.
set_target_properties(loja PROPERTIES WIN32_EXECUTABLE ON)
set(LOJA_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icons/loja.ico)
set(LOJA_RC_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/loja.manifest)
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/loja.rc.in ${PROJECT_BINARY_DIR}/loja.rc @ONLY)
target_sources(loja PRIVATE ${PROJECT_BINARY_DIR}/loja.rc)
if(MSVC)
  # The manifest is the resource file's; the linker adds none of its own.
  target_link_options(loja PRIVATE /MANIFEST:NO)
endif()
set_property(SOURCE ${PROJECT_BINARY_DIR}/loja.rc APPEND PROPERTY OBJECT_DEPENDS
  ${LOJA_RC_ICON} ${LOJA_RC_MANIFEST})

# The fonts and the licences of what the folder holds, from the building
# machine (Debian: fonts-wine, fonts-dejavu-extra, the packages of Qt's
# source and of MinGW-w64). Where a file is missing it is left out, with a
# warning: the windows are then drawn in the system's fonts.
set(LOJA_FONT_MS_SANS_SERIF /usr/share/wine/fonts/ms_sans_serif.ttf CACHE FILEPATH
  "The stand-in for \"MS Sans Serif\" (Wine's bitmap font of that name)")
set(LOJA_FONT_DEJAVU_CONDENSED /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf CACHE FILEPATH
  "DejaVu Sans Condensed, the stand-in at other densities")
function(loja_install_file source destination name)
  if(EXISTS ${source})
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  else()
    message(WARNING "${source} not found: ${destination}/${name} is left out")
  endif()
endfunction()
loja_install_file(${LOJA_FONT_MS_SANS_SERIF} fonts ms_sans_serif.ttf)
loja_install_file(/usr/share/doc/fonts-wine/copyright fonts ms_sans_serif-copyright.txt)
loja_install_file(/usr/share/common-licenses/LGPL-2.1 fonts LGPL-2.1.txt)
loja_install_file(${LOJA_FONT_DEJAVU_CONDENSED} fonts DejaVuSansCondensed.ttf)
loja_install_file(/usr/share/doc/fonts-dejavu-extra/copyright fonts DejaVu-copyright.txt)
# The toolkit's own Brazilian Portuguese (the fields' context menus), from
# Debian's qt6-translations-l10n, made for the same Qt version; qt.conf's
# folder is where the program looks for it (translations/).
set(LOJA_QT_TRANSLATION /usr/share/qt6/translations/qtbase_pt_BR.qm CACHE FILEPATH
  "The toolkit's Brazilian Portuguese (qtbase_pt_BR.qm of the same Qt version)")
loja_install_file(${LOJA_QT_TRANSLATION} translations qtbase_pt_BR.qm)
loja_install_file(/usr/share/doc/qt6-translations-l10n/copyright licenses Qt-translations-copyright.txt)
loja_install_file(${PROJECT_SOURCE_DIR}/packaging/copyright licenses Loja.txt)
loja_install_file(/usr/share/doc/qt6-base-dev/copyright licenses Qt-copyright.txt)
loja_install_file(/usr/share/common-licenses/LGPL-3 licenses LGPL-3.txt)
loja_install_file(/usr/share/common-licenses/GPL-3 licenses GPL-3.txt)
loja_install_file(/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright licenses GCC-runtime-copyright.txt)
loja_install_file(/usr/share/doc/mingw-w64-x86-64-dev/copyright licenses MinGW-w64-copyright.txt)

# The program and the toolkit's plugins it loads, with every DLL they import
# that is not part of Windows itself (cmake/windows-dlls.cmake).
install(TARGETS loja RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# The toolkit looks for its plugins in this folder only (by default it would
# also look in the folder above it, where anyone might put a DLL).
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)
# (Built with MinGW, whose objdump reads the imports; with MSVC, Qt's
# windeployqt gathers the DLLs instead.)
set(loja_dll_folders $<TARGET_FILE_DIR:Qt6::Core>)
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(folder ${path} DIRECTORY)
  list(APPEND loja_dll_folders ${folder})
endforeach()
if(MINGW AND CMAKE_OBJDUMP)
install(CODE "
  set(LOJA_DLL_DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(LOJA_DLL_FILES \"\${root}/loja.exe;\${root}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>;\${root}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>\")
  set(LOJA_DLL_FOLDERS \"${loja_dll_folders}\")
  set(LOJA_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(LOJA_STRIP \"${CMAKE_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/windows-dlls.cmake\")")
endif()

# The installer: installs for every user of the machine under Program Files,
# with a Start-menu shortcut "Loja" (the program's icon is its own) and an
# uninstaller, also listed among the machine's programs. "/S" installs
# silently, "/D=FOLDER" (last) into another folder.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Loja)
set(CPACK_PACKAGE_VENDOR Loja)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programa de escritório de uma pequena loja")
set(CPACK_PACKAGE_FILE_NAME Loja-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Loja)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Loja)
set(CPACK_PACKAGE_EXECUTABLES loja Loja)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Loja)
set(CPACK_NSIS_DISPLAY_NAME Loja)
set(CPACK_NSIS_MUI_ICON ${LOJA_RC_ICON})
set(CPACK_NSIS_MUI_UNIICON ${LOJA_RC_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME loja.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# bzip2: a few per cent larger than lzma, packed in a third of the time.
set(CPACK_NSIS_COMPRESSOR "/SOLID bzip2")
# A 64-bit installer for a 64-bit program: it writes the 64-bit registry.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_STRIP_FILES ON)
include(CPack)
