# Install.cmake — what `cmake --install` (and `make install PREFIX=...`) puts in place for the
# desktop game, and the Debian package that `make package` builds from it with CPack:
#   bin/skytally
#   share/applications/skytally.desktop
#   share/icons/hicolor/NxN/apps/skytally.png   (drawn by assetgen --icons)
#   share/man/man6/skytally.6
#   share/doc/skytally/README.md and its pictures in docs/
if(NOT TARGET skytally)
  return()
endif()
include(GNUInstallDirs)

# The icons are drawn at build time, like every other picture of the game.
set(_sky_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(_sky_icons)
foreach(_size 16 24 32 48 64 128 256)
  list(APPEND _sky_icons ${_sky_icon_dir}/hicolor/${_size}x${_size}/apps/skytally.png)
endforeach()
if(SKY_ASSETGEN)
  set(_sky_icon_tool ${SKY_ASSETGEN})
else()
  set(_sky_icon_tool $<TARGET_FILE:assetgen>)
endif()
add_custom_command(
  OUTPUT ${_sky_icons}
  COMMAND ${_sky_icon_tool} --icons ${_sky_icon_dir}
  DEPENDS ${_sky_icon_tool}
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(sky_icons ALL DEPENDS ${_sky_icons})

install(TARGETS skytally RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skytally.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${_sky_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skytally.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skytally)
# The README's pictures, beside it as the README links them.
file(GLOB _sky_doc_pictures ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${_sky_doc_pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skytally/docs)

# The Debian package. Its dependencies are declared here rather than computed, so building it
# needs nothing beyond CPack; they are the libraries the executable links (checked by the
# desktop.install test against what the linker recorded).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skytally)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvel")
set(CPACK_PACKAGE_CONTACT "Skytally maintainers <skytally@korvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "logic puzzle of towers, parks and viewpoints")
set(CPACK_PACKAGE_DESCRIPTION
    "Fill the board with towers of heights 1 to 5 and with parks so that every number around
it equals the number of towers seen from that side. 56 levels against the clock, time
records with names, a tutorial, music and sound effects.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.korvel.example/skytally")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18), libstdc++6 (>= 12), libgcc-s1, libc6 (>= 2.34)")
include(CPack)
