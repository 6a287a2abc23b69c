# SPDX-License-Identifier: MIT
# The Debian package (cpack -G DEB in a build directory): marvend_<version>_<arch>.deb with the
# library dependencies found by dpkg-shlibdeps and the run-time programs the desktop program calls.
# Build it from a build with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does).
set(MARVEND_MAINTAINER "The Marvend developers <marvend@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

# The Debian changelog a package carries, compressed without a time stamp.
set(MARVEND_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${MARVEND_CHANGELOG}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh
            ${PROJECT_SOURCE_DIR}/resources/debian/changelog ${MARVEND_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
    VERBATIM)
add_custom_target(marvend_changelog ALL DEPENDS ${MARVEND_CHANGELOG})
install(FILES ${MARVEND_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marvend)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marvend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marvend developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop scheduler for programs, messages and restarts")
set(CPACK_PACKAGE_DESCRIPTION
    "Marvend keeps a private schedule and a group schedule shared by several\n\
workstations, and in the minute an item is due it launches a command line,\n\
shows a message window with a beep, or asks to end the desktop session or\n\
restart the computer. Items fire once, on chosen weekdays or monthly, at one\n\
time or every few minutes inside a window of the day.\n\
.\n\
The package holds the desktop program, marvend, and marvend-cli, which reads,\n\
checks and changes schedule files from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MARVEND_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/marvend/marvend")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: xdg-open for files and URLs, Qt's platform plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qt6-qpa-plugins")
# Wayland sessions: Qt's Wayland plugin, and the beep's sound through the desktop's sound server
# (libcanberra itself and the sound theme come with the library dependencies).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libcanberra-pulse")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
