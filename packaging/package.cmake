# The Debian package of the installed files (scripts/package runs CPack on a
# Release build): velmo_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmo)
set(CPACK_PACKAGE_VENDOR "The Velmo developers")
set(CPACK_PACKAGE_CONTACT "${VELMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "focus stopwatch with statistics")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELMO_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMO_MAINTAINER}")
# The libraries' packages, found by dpkg-shlibdeps from what the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Glyphs for Japanese, which fonts-liberation and DejaVu lack: the smaller
# of the two fonts that have them, or the larger one a system already has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
# The long description under the summary; CPack indents it and turns the
# empty line into Debian's paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmo times focused work. Start, pause, lap and reset the stopwatch with
single keys; every run of a minute or more is kept as a session in a local
SQLite database.

A statistics screen shows today's, this week's, this month's and all-time
focus, the current streak, a 30-day chart and a heat map of the last year.
Compact mode shrinks the window to a small strip above the other windows.")
# No maintainer scripts: the menus, icon caches and man index are refreshed
# by the file triggers of the packages that own them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
