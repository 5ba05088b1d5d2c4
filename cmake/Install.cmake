# Installation and the Debian package.
#
# `cmake --install` puts the program in bin/ and the rest where a Linux desktop looks for
# it: the manual page in section 6 (games and demos), the desktop entry, the icon at every
# size of the hicolor theme, XScreenSaver's entry (libexec/xscreensaver/quartzmoth and its
# description), and the copyright and changelog under share/doc/quartzmoth/.
# The manual page and the changelog are installed compressed (gzip -n -9, so the bytes do
# not depend on the time of the build); the icons are drawn at build time by make_icon from
# the show's embedded artwork.
#
# `cpack -G DEB` in the build folder makes quartzmoth_<version>_amd64.deb from the same
# rules, its dependencies worked out from the binary by dpkg-shlibdeps. The version is the
# project version everywhere: --version, the manual page, the package, and the changelog's
# latest entry, which the configure step checks.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)
set(QUARTZMOTH_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QUARTZMOTH_GENERATED_DIR ${CMAKE_BINARY_DIR}/install-files)

file(STRINGS ${QUARTZMOTH_PACKAGING_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^quartzmoth \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog must open with an entry for version "
    "${PROJECT_VERSION}, the project version; it opens with: ${changelog_head}")
endif()

# The files the build makes for installing: the compressed manual page and changelog, and
# the icons.
configure_file(${CMAKE_SOURCE_DIR}/docs/quartzmoth.6.in ${QUARTZMOTH_GENERATED_DIR}/quartzmoth.6
  @ONLY)
add_custom_command(OUTPUT ${QUARTZMOTH_GENERATED_DIR}/quartzmoth.6.gz
  COMMAND ${GZIP_PROGRAM} -n -9 -c quartzmoth.6 > quartzmoth.6.gz
  DEPENDS ${QUARTZMOTH_GENERATED_DIR}/quartzmoth.6
  WORKING_DIRECTORY ${QUARTZMOTH_GENERATED_DIR} VERBATIM)
add_custom_command(OUTPUT ${QUARTZMOTH_GENERATED_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -n -9 -c ${QUARTZMOTH_PACKAGING_DIR}/changelog > changelog.gz
  DEPENDS ${QUARTZMOTH_PACKAGING_DIR}/changelog
  WORKING_DIRECTORY ${QUARTZMOTH_GENERATED_DIR} VERBATIM)
set(QUARTZMOTH_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${QUARTZMOTH_ICON_SIZES})
  list(APPEND icon_files ${QUARTZMOTH_GENERATED_DIR}/hicolor/${size}x${size}/apps/quartzmoth.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make_icon ${QUARTZMOTH_GENERATED_DIR}/hicolor
  DEPENDS make_icon VERBATIM)
add_custom_target(quartzmoth_install_files ALL DEPENDS
  ${QUARTZMOTH_GENERATED_DIR}/quartzmoth.6.gz ${QUARTZMOTH_GENERATED_DIR}/changelog.gz
  ${icon_files})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS quartzmoth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUARTZMOTH_GENERATED_DIR}/quartzmoth.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QUARTZMOTH_PACKAGING_DIR}/quartzmoth.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${QUARTZMOTH_GENERATED_DIR}/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# XScreenSaver's entry: the hack it runs (the show as a screen saver in the window it gives)
# and its description for the settings.
install(PROGRAMS ${QUARTZMOTH_PACKAGING_DIR}/xscreensaver/quartzmoth
  DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES ${QUARTZMOTH_PACKAGING_DIR}/xscreensaver/quartzmoth.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${QUARTZMOTH_PACKAGING_DIR}/copyright ${QUARTZMOTH_GENERATED_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. It is a native package (the version has no Debian revision), so its
# changelog is changelog.gz. The program is a show that plays by itself, not a game: it goes
# in /usr/bin, on every user's PATH (root's and most containers' lack /usr/games), in the
# video section; its manual page stays in section 6, games and demos.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quartzmoth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The quartzmoth developers <quartzmoth@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running audiovisual show in real-time OpenGL")
set(CPACK_PACKAGE_DESCRIPTION
  "quartzmoth plays a show of about 158 seconds: real-time OpenGL scenes,
flashes and sliding captions on a letterboxed 800x600 picture, while a
tracker module plays. It runs by itself, fullscreen or in a window:
Escape ends it, and keys seek, pause and set the volume.
.
It can also render the show offline, without a display or a sound card:
a video with its soundtrack (with ffmpeg), numbered PNG frames, a single
frame, the soundtrack alone, or a trace of the show's state frame by
frame.
.
Its images, font and music are drawn and composed by the project's own
tools and built into the program.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg, libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
