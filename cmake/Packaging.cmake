# SPDX-License-Identifier: GPL-3.0-or-later
#
# Debian package through CPack (`cpack -G DEB` in the build folder). The
# library dependencies are read from the binary by dpkg-shlibdeps; only the
# Qt platform plugins, which the program loads at run time and so never
# names as a library, are added by hand.

set(STUNDENWANDLER_MAINTAINER "Stundenwandler <stundenwandler@users.noreply.github.com>"
    CACHE STRING "Maintainer written into the Debian package")

set(CPACK_PACKAGE_NAME "stundenwandler")
set(CPACK_PACKAGE_VENDOR "Stundenwandler")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert clock time into industrial time and back")
set(CPACK_PACKAGE_DESCRIPTION
    "Stundenwandler converts clock time (hours and minutes, +08:30) into\n"
    "industrial time (hours with hundredths, +08.50) and back, for ten\n"
    "signed rows at once, and shows their total in both notations.\n"
    "The user interface is in German.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_CONTACT "${STUNDENWANDLER_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STUNDENWANDLER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Where no X server can be reached (a Wayland-only session) the program
# falls back to Qt's wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

set(CPACK_GENERATOR "DEB")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
