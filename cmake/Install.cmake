# Install.cmake — what `cmake --install` (and `make install PREFIX=...`) puts in place for the
# desktop game, and the Debian package that `make package` builds from the same rules with CPack.
#
# Everything is named by the application id io.github.korvel.skytally (README, "Installing and
# packaging", says why):
#   share/applications/ID.desktop                      the menu entry
#   share/metainfo/ID.metainfo.xml                     what software centres show
#     (both made from their English templates in packaging/ with every translation of po/)
#   share/icons/hicolor/{NxN,scalable}/apps/ID.{png,svg}  drawn by assetgen --icons
#   share/man/man6/skytally.6.gz                       the manual page
#   share/doc/skytally/manual.md and its pictures      the player's manual
# The program itself goes where each kind of install wants it, hence three components:
#   game     the files above, in both installs
#   prefix   bin/skytally and doc/skytally/LICENSE: a plain install to a prefix
#   debian   games/skytally (Debian keeps games in /usr/games), doc/skytally/copyright (the
#            machine-readable form) and changelog.gz; only the package asks for these
if(NOT TARGET skytally OR WIN32)
  return()
endif()
include(GNUInstallDirs)
# Folders the install makes get these modes whatever the umask (the package's folders with them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(SKY_APP_ID io.github.korvel.skytally)
set(_sky_pkg_dir ${CMAKE_BINARY_DIR}/packaging)

# The icons are drawn at build time, like every other picture of the game.
set(_sky_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(_sky_icons ${_sky_icon_dir}/hicolor/scalable/apps/${SKY_APP_ID}.svg)
foreach(_size 16 24 32 48 64 128 256)
  list(APPEND _sky_icons ${_sky_icon_dir}/hicolor/${_size}x${_size}/apps/${SKY_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${_sky_icons}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_sky_icon_dir}
  COMMAND ${SKY_ASSETGEN_COMMAND} --icons ${_sky_icon_dir}
  DEPENDS ${SKY_ASSETGEN_DEPENDS}
  COMMENT "Drawing the desktop icons"
  VERBATIM)

# The manual page and the changelog go out compressed as Debian wants them: gzip -9, and -n so
# that no name or time stamp makes two builds differ.
find_program(SKY_GZIP gzip REQUIRED)
set(_sky_gzipped)
foreach(_source packaging/skytally.6 packaging/debian/changelog)
  get_filename_component(_name ${_source} NAME)
  add_custom_command(
    OUTPUT ${_sky_pkg_dir}/${_name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${_source} ${_sky_pkg_dir}/${_name}
    COMMAND ${SKY_GZIP} -9nf ${_sky_pkg_dir}/${_name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${_source}
    COMMENT "Compressing ${_name}"
    VERBATIM)
  list(APPEND _sky_gzipped ${_sky_pkg_dir}/${_name}.gz)
endforeach()
# The menu entry and the metadata in every language that has a catalogue: msgfmt fills the
# translations of their texts into the English templates of packaging/. It reads the languages
# from a LINGUAS file beside the catalogues: here the languages of po/LINGUAS that have their
# po/CODE.po yet, in a folder of their own. A catalogue that po/LINGUAS leaves out would be
# silently missing from both, so it stops the build.
file(GLOB _sky_po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS _sky_linguas REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" _sky_linguas "${_sky_linguas}")
set(_sky_translated)
foreach(_po ${_sky_po_files})
  get_filename_component(_code ${_po} NAME_WE)
  if(NOT _code IN_LIST _sky_linguas)
    message(FATAL_ERROR "po/${_code}.po is not listed in po/LINGUAS")
  endif()
  list(APPEND _sky_translated ${_code})
endforeach()
set(_sky_po_stage ${_sky_pkg_dir}/po)
list(JOIN _sky_translated "\n" _sky_stage_linguas)
file(CONFIGURE OUTPUT ${_sky_po_stage}/LINGUAS CONTENT "${_sky_stage_linguas}\n")
set(_sky_stage_copy)
if(_sky_po_files)
  set(_sky_stage_copy COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_sky_po_files} ${_sky_po_stage})
endif()
set(_sky_translated_files)
foreach(_file ${SKY_APP_ID}.desktop:--desktop ${SKY_APP_ID}.metainfo.xml:--xml)
  string(REPLACE ":" ";" _file ${_file})
  list(GET _file 0 _name)
  list(GET _file 1 _mode)
  add_custom_command(
    OUTPUT ${_sky_pkg_dir}/${_name}
    ${_sky_stage_copy}
    COMMAND ${SKY_MSGFMT} ${_mode} --template=${CMAKE_SOURCE_DIR}/packaging/${_name} -d ${_sky_po_stage}
            -o ${_sky_pkg_dir}/${_name}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${_name} ${_sky_po_files} ${_sky_po_stage}/LINGUAS
    COMMENT "Translating ${_name}"
    VERBATIM)
  list(APPEND _sky_translated_files ${_sky_pkg_dir}/${_name})
endforeach()
add_custom_target(sky_install_files ALL DEPENDS ${_sky_icons} ${_sky_gzipped} ${_sky_translated_files})

# The Debian copyright file carries the licence from LICENSE word for word: its copyright line
# becomes the Copyright field, the rest the licence text (blank lines as " ." the format wants).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _sky_license)
if(NOT _sky_license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by the licence text")
endif()
set(SKY_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " SKY_LICENSE_TEXT " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" SKY_LICENSE_TEXT "${SKY_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright.in ${_sky_pkg_dir}/copyright @ONLY)

# game: both installs.
set(_sky_doc ${CMAKE_INSTALL_DATADIR}/doc/skytally)
install(FILES ${_sky_pkg_dir}/${SKY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${_sky_pkg_dir}/${SKY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${_sky_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${_sky_pkg_dir}/skytally.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
# The manual links its pictures from its own folder, so they go beside it.
file(GLOB _sky_doc_pictures ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/docs/manual.md ${_sky_doc_pictures} DESTINATION ${_sky_doc} COMPONENT game)

# prefix: the plain install.
install(TARGETS skytally RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${_sky_doc} COMPONENT prefix)

# debian: only when CPack asks for it.
install(TARGETS skytally RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${_sky_pkg_dir}/copyright ${_sky_pkg_dir}/changelog.gz
        DESTINATION ${_sky_doc} COMPONENT debian EXCLUDE_FROM_ALL)

# The Debian package: one package of the game and debian components. Its dependencies are
# computed by dpkg-shlibdeps from the libraries the executable links; the executable is shipped
# stripped, its debug information kept beside the package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skytally)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvel")
set(CPACK_PACKAGE_CONTACT "Skytally maintainers <skytally@korvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "logic puzzle of towers, parks and viewpoints")
# Debian shows the description as it is written here: lines well within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Fill a small city board with towers so that every number around it
equals the number of towers seen from that side. A tall tower hides the
shorter ones behind it; a park hides nothing. 56 levels against the clock,
time records with names, a tutorial, music and sound effects.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# PackageStrip.cmake splits the debug information off and strips the program in the staged
# package (stripping at install would leave nothing to split).
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStrip.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/korvel/skytally")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
