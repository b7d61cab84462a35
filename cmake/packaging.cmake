# Debian package of the installed program. From a configured build directory:
#   cpack -G DEB            ->  tesvali_<version>_<arch>.deb
# (scripts/check-deb.sh builds it, installs it with apt, starts the program and removes it.)
# The dependencies are named by hand: the Qt 6 libraries the program links, the SVG plugins for
# its icon and picture, the platform plugins, and the Japanese font that stands in for the
# window font on Debian.

# Every library the program needs is a system library: no RUNPATH. The $ORIGIN entries that
# qt_standard_project_setup() adds would make the loader search /usr/bin and /usr/lib before the
# system path for each of the some fifty libraries at every start (and in the build tree the
# padding reserved for them searches the current directory).
set_target_properties(tesvali PROPERTIES INSTALL_RPATH "")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.tesvali.Tesvali.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME tesvali)
set(CPACK_PACKAGE_VENDOR "Tesvali developers")
set(CPACK_PACKAGE_CONTACT "Tesvali developers <tesvali@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stress and plate thickness calculator for pressure cylinders")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tesvali developers <tesvali@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack writes the summary as the first line and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tesvali finds the radial, circumferential, axial and hoop stresses, the
principal shear stress and the radial displacement of thick-walled and
thin-walled cylinders under external and internal pressure, and the wall
thickness a cylinder needs for a given pressure and stress. Its user
interface is Japanese.")
set(_tesvali_qt ">= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
# The libraries the binary links (scripts/check-deb.sh compares them with dpkg-shlibdeps), then
# what it loads at run time: the SVG plugins, the platform plugins and the font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1 (>= 3.0), libqt6core6 (${_tesvali_qt}), libqt6gui6 (${_tesvali_qt}), libqt6widgets6 (${_tesvali_qt}), libqt6printsupport6 (${_tesvali_qt}), libqt6network6 (${_tesvali_qt}), libcups2, libqt6svg6 (${_tesvali_qt}), libqt6charts6 (${_tesvali_qt}), qt6-qpa-plugins, fonts-ipafont-gothic")
# Only the program's own files go into the package, not the build's tests.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
