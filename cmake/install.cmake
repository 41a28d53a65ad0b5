# Installation and the Debian package.
#   cmake --install build [--prefix DIR] [--strip]
#   cpack --config build/CPackConfig.cmake -G DEB    (or: cmake --build build --target package)
# puts the program in bin/, its desktop entry in share/applications/, its
# software-centre entry in share/metainfo/, its icon in
# share/icons/hicolor/<size>/apps/ (PNGs and a scalable SVG), its manual page in
# share/man/ (English) and share/man/pt_BR/ (Portuguese), with the copyright, the
# changelog and the news in share/doc/loja/.
include(GNUInstallDirs)

# The identifier of the program on the desktop and in software centres; the
# desktop entry and the software-centre entry are named after it. The domain is
# a placeholder: the project has none of its own yet.
set(LOJA_APP_ID com.example.loja)

install(TARGETS loja RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian strips its programs of the compiler's signature too (.comment) and of
# the bare .note section; so does the package, after the usual stripping.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/loja\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/resources/${LOJA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${LOJA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/loja.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/scalable/apps/loja.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Texts installed compressed, as Debian wants them: gzip without a name or a
# time stamp, so the same text gives the same bytes.
function(loja_install_gzipped source name destination)
  set(gz ${PROJECT_BINARY_DIR}/gz/${destination}/${name}.gz)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  get_filename_component(dir ${gz} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${gz} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${gz} DESTINATION ${destination})
endfunction()

loja_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/man/loja.1 loja.1 ${CMAKE_INSTALL_MANDIR}/man1)
loja_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/man/loja.pt_BR.1 loja.1 ${CMAKE_INSTALL_MANDIR}/pt_BR/man1)

# The package is native (version 1.0, no Debian revision): its changelog is
# changelog.gz. NEWS says what each version brought.
set(LOJA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/loja)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${LOJA_DOC_DIR})
loja_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog changelog ${LOJA_DOC_DIR})
loja_install_gzipped(${PROJECT_SOURCE_DIR}/NEWS NEWS ${LOJA_DOC_DIR})
# What lintian cannot tell of the program, said once for every check.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/loja DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loja)
set(CPACK_PACKAGE_VENDOR "Loja")
# A placeholder address at a domain reserved for examples: the project has no
# maintainer address of its own yet.
set(CPACK_PACKAGE_CONTACT "Loja <loja@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "office program of a small shop")
set(CPACK_PACKAGE_DESCRIPTION "Registers and looks up the shop's employees, customers and products\nfrom a main menu window; each window opens modally from the menu.\nIt stores nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages are computed (dpkg-shlibdeps); the fonts and
# the toolkit's translations are read at run time: fonts-wine holds the "MS
# Sans Serif" stand-in, DejaVu Sans Condensed stands in at other screen
# densities, and qt6-translations-l10n holds the toolkit's own Brazilian
# Portuguese (the fields' context menus).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")
# Reproducible: every time stamp in the package is that of the last commit
# (SOURCE_DATE_EPOCH, unless the caller set it), set when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C \"${PROJECT_SOURCE_DIR}\" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND epoch)
    set(ENV{SOURCE_DATE_EPOCH} \"\${epoch}\")
  endif()
endif()
")
include(CPack)
