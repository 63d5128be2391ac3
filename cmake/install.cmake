# Installing and packaging the game: `cmake --install` lays it out under a prefix, `make package`
# makes a Debian package of that layout with CPack.
#
#   bin/marbelo                              the program (games/marbelo under /usr)
#   lib/marbelo/marbelo-loopback.so          the log-in's listener, opened on the first log-in
#   share/marbelo/                           the assets (build list, scenes, prefabs, sprites, settings)
#   share/applications/marbelo.desktop       the desktop menu's entry
#   share/icons/hicolor/NxN/apps/marbelo.png the icon (scripts/draw-icons)
#   share/metainfo/com.marbelo.game.metainfo.xml
#   share/man/man6/marbelo.6.gz
#   share/doc/marbelo/                       copyright, changelog
#
# The program finds its assets and its module from its own path (src/engine/scene/program_paths.h), so
# these folders keep their places relative to bin/ and the build tree mirrors them beside the
# program: build/assets is a link to the sources' assets.

# The day of the release of PROJECT_VERSION, for the metainfo and the package's changelog.
set(MARBELO_RELEASE_DATE "2027-01-03")
set(MARBELO_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 12:00:00 +0000")
set(MARBELO_MAINTAINER "The Marbelo developers <games@marbelo.example>")
set(MARBELO_ICON_SIZES 16 22 24 32 48 64 128 256 512)

file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets SYMBOLIC)

# The program goes to bin/, except under the system's own prefix (/usr, where the Debian package
# installs), where Debian keeps games apart in /usr/games. Worked out when installing, so that
# `cmake --install --prefix` and CPack's /usr both get theirs. The program finds its files the
# same from either: both are beside share/ and lib/.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(MARBELO_PROGRAM_DIR games)
  else()
    set(MARBELO_PROGRAM_DIR bin)
  endif()
]])
install(TARGETS marbelo RUNTIME DESTINATION \${MARBELO_PROGRAM_DIR})
install(TARGETS marbelo_loopback LIBRARY DESTINATION lib/marbelo)
install(DIRECTORY assets/ DESTINATION share/marbelo)
install(FILES packaging/marbelo.desktop DESTINATION share/applications)
foreach(size ${MARBELO_ICON_SIZES})
  install(FILES packaging/icons/${size}x${size}/marbelo.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MARBELO_MAINTAINER}")  # the changelog's signature too
configure_file(packaging/com.marbelo.game.metainfo.xml.in ${packaging_out}/com.marbelo.game.metainfo.xml @ONLY)
configure_file(packaging/marbelo.6 ${packaging_out}/marbelo.6 @ONLY)
configure_file(packaging/changelog.in ${packaging_out}/changelog @ONLY)
install(FILES ${packaging_out}/com.marbelo.game.metainfo.xml DESTINATION share/metainfo)

# Debian keeps man pages and changelogs compressed, without a time stamp in the gzip header.
set(compressed)
foreach(file marbelo.6 changelog)
  add_custom_command(OUTPUT ${packaging_out}/${file}.gz
    COMMAND gzip -9n -c ${packaging_out}/${file} > ${packaging_out}/${file}.gz
    DEPENDS ${packaging_out}/${file} VERBATIM)
  list(APPEND compressed ${packaging_out}/${file}.gz)
endforeach()
add_custom_target(marbelo_packaging_files ALL DEPENDS ${compressed})
install(FILES ${packaging_out}/marbelo.6.gz DESTINATION share/man/man6)
install(FILES ${packaging_out}/changelog.gz packaging/copyright DESTINATION share/doc/marbelo)

# `make package`: a .deb of the layout above, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marbelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marbelo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D tilt ball-rolling game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tilt the board (the arrow keys, WASD or a gamepad) to roll the marble
through hand-built levels, collect every star and drop the ball into the
finish hole. Moving barriers, swinging blocks, propellers, trampolines,
wind, enemies, shrinkers and keys with their doors fill two worlds of
levels; stars buy power-ups, ball skins and a second theme in the shop.
The game speaks English and Turkish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marbelo.example/")
# The libraries the program and the module link come from dpkg-shlibdeps. The ones the game opens
# with dlopen (src/front/media_libraries.cpp, src/facebook/) cannot be seen there
# and are named here, with the font every text is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libcurl4, libssl3")
include(CPack)

# The package installed into a scratch root, run from there with the source tree out of reach.
# It builds the package itself (a few seconds for the layout above) and is skipped when dpkg-deb
# is missing.
string(REPLACE ";" " " icon_sizes "${MARBELO_ICON_SIZES}")
add_test(NAME package.install
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/package_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
          ${PROJECT_VERSION} "${icon_sizes}")
# Under the sanitizers CPack builds the targets `make asan` skipped: slow on two cores.
set_tests_properties(package.install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
