# Installation and the Debian package.
#   cmake --install build [--prefix DIR] [--strip]
#   cpack --config build/CPackConfig.cmake -G DEB    (or: cmake --build build --target package)
# puts the program in bin/, its desktop entry in share/applications/ and its icon
# in share/icons/hicolor/<size>/apps/, with the Debian copyright and changelog.
include(GNUInstallDirs)

install(TARGETS loja RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/loja.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/loja.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants a copyright file and a compressed changelog in the package's
# documentation folder.
set(LOJA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/loja)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${LOJA_DOC_DIR})
set(LOJA_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian)
execute_process(COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian
  OUTPUT_FILE ${LOJA_CHANGELOG_GZ} COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${LOJA_CHANGELOG_GZ} DESTINATION ${LOJA_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loja)
set(CPACK_PACKAGE_VENDOR "Loja")
set(CPACK_PACKAGE_CONTACT "Loja <loja@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "office program of a small shop")
set(CPACK_PACKAGE_DESCRIPTION "Registers and looks up the shop's employees, customers and products\nfrom a main menu window; each window opens modally from the menu.\nIt stores nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages are computed (dpkg-shlibdeps); the fonts are
# read at run time: fonts-wine holds the "MS Sans Serif" stand-in, DejaVu Sans
# Condensed stands in at other screen densities.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")
include(CPack)
