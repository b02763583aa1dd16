# The Debian package, from the same install rules as `cmake --install`:
#   cd build && cpack -G DEB
# gives tunevine_<version>_<arch>.deb, its version from the project() line and its library
# dependencies computed by dpkg-shlibdeps (Debian package dpkg-dev).

set(TUNEVINE_PACKAGE_MAINTAINER "Tunevine developers <maintainers@tunevine.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tunevine)
set(CPACK_PACKAGE_VENDOR "Tunevine")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for playlists of local audio files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tunevine opens and saves extended M3U playlists of local audio files, adds
files with their ID3v1 tags (one by one, dropped from the file manager, or a
whole folder tree), marks rows, renames, deletes, moves and copies the files
behind them, and cleans a list with a refresh wizard. The package holds the
window tunevine and the command-line tool tunevine-cli over the same core.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUNEVINE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TUNEVINE_GUI)
  # Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's platform plugins (the X11
  # one among them) and xdg-open, which plays a row with the desktop's program.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()

include(CPack)
