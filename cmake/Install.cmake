# Installed like a desktop game: the program in bin/, its content in
# share/coachway/content (found next to the program, see contentDir), a desktop
# entry and icons; CPack turns the same into a .deb.
include(GNUInstallDirs)

install(TARGETS coachway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coachway/content
        PATTERN tools EXCLUDE PATTERN __pycache__ EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/coachway.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/coachway-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME coachway.png)
endforeach()

set(CPACK_PACKAGE_NAME coachway)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Coachway")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coach bus driving game: stops, passengers, fuel and the clock")
set(CPACK_PACKAGE_CONTACT "Coachway developers <dev@coachway.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Debian runtime libraries, read off the program by dpkg-shlibdeps, and the
# font; the software GL driver so the window opens on a machine without a GPU driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the window's text face, and the GLX library SDL
# opens to make the OpenGL context.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The installed program finds its content by itself: install into a scratch
# prefix, run it there headless with no hints, and read which content it used.
add_test(NAME install.finds_content
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                 -P ${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake)
