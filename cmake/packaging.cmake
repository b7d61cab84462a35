# SPDX-License-Identifier: GPL-3.0-or-later
# Debian package of the installed program. From a configured build directory:
#   cpack -G DEB            ->  tesvali_<version>_<arch>.deb
# (scripts/check-deb.sh builds it, checks it with lintian, installs it with apt, starts the program
# and removes it.) The dependencies are named by hand: the Qt 6 libraries the program links, the
# SVG plugins for its picture, the platform plugins, Qt's own Japanese words, and the Japanese
# font that stands in for the window font on Debian.

# Every library the program needs is a system library: no RUNPATH. The $ORIGIN entries that
# qt_standard_project_setup() adds would make the loader search /usr/bin and /usr/lib before the
# system path for each of the some fifty libraries at every start (and in the build tree the
# padding reserved for them searches the current directory).
set_target_properties(tesvali PROPERTIES INSTALL_RPATH "")

# The release: the project version, and the date of the top entry of the Debian changelog, which
# must name that version (the package, the metainfo and the man pages say the same).
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _tesvali_changelog)
list(GET _tesvali_changelog 0 _tesvali_top)
if(NOT _tesvali_top MATCHES "^tesvali \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line is no changelog entry: ${_tesvali_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog: its top entry is ${CMAKE_MATCH_1}, the project is "
                  "${PROJECT_VERSION}: add an entry for the new version (the packaging test fails until then)")
endif()
set(_tesvali_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS _tesvali_changelog)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(_day ${CMAKE_MATCH_1})
    set(_year ${CMAKE_MATCH_3})
    list(FIND _tesvali_months ${CMAKE_MATCH_2} _month)
    math(EXPR _month "${_month} + 1")
    string(LENGTH "${_day}" _digits)
    if(_digits EQUAL 1)
      set(_day 0${_day})
    endif()
    if(_month LESS 10)
      set(_month 0${_month})
    endif()
    set(TESVALI_RELEASE_DATE ${_year}-${_month}-${_day})
    break()
  endif()
endforeach()
if(NOT TESVALI_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: the top entry has no trailer line with a date")
endif()

# Gzipped as Debian wants them: the best compression and no name or time stamp in the header.
function(_tesvali_gzip source output)
  get_filename_component(_plain ${output} NAME_WLE)
  get_filename_component(_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${_dir}/${_plain}
    COMMAND gzip -9nf ${_dir}/${_plain}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(TESVALI_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

# One line a program: tesvali_add_man_page(<program> <section>) fills in the version and date of
# packaging/<program>.<section>.in, gzips it at build time and installs it.
function(tesvali_add_man_page program section)
  set(_page ${program}.${section})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${_page}.in ${TESVALI_PACKAGING_DIR}/man/${_page} @ONLY)
  _tesvali_gzip(${TESVALI_PACKAGING_DIR}/man/${_page} ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz)
  add_custom_target(tesvali_man_${program} ALL DEPENDS ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz)
  install(FILES ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

tesvali_add_man_page(tesvali 1)
tesvali_add_man_page(tesvali-calc 1)

configure_file(${PROJECT_SOURCE_DIR}/packaging/org.tesvali.Tesvali.metainfo.xml.in
               ${TESVALI_PACKAGING_DIR}/org.tesvali.Tesvali.metainfo.xml @ONLY)
install(FILES ${TESVALI_PACKAGING_DIR}/org.tesvali.Tesvali.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian changelog and copyright file, in the package's documentation directory. A native
# package's changelog is called changelog.gz; the copyright file gives the license.
_tesvali_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${TESVALI_PACKAGING_DIR}/gz/changelog.gz)
add_custom_target(tesvali_changelog ALL DEPENDS ${TESVALI_PACKAGING_DIR}/gz/changelog.gz)
install(FILES ${TESVALI_PACKAGING_DIR}/gz/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tesvali.example.org/")
# CPack writes the summary as the first line and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tesvali finds the radial, circumferential, axial and hoop stresses, the
principal shear stress and the radial displacement of thick-walled and
thin-walled cylinders under external and internal pressure, and the wall
thickness a cylinder needs for a given pressure and stress. Its user
interface is Japanese.")
set(_tesvali_qt ">= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
# The libraries the binary links (scripts/check-deb.sh compares them with dpkg-shlibdeps), then
# what it loads at run time: the profile's Qt Charts, libcups on the first print, the SVG plugins,
# the platform plugins, Qt's Japanese catalogue and the font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1 (>= 3.0), libqt6core6 (${_tesvali_qt}), libqt6gui6 (${_tesvali_qt}), libqt6widgets6 (${_tesvali_qt}), libqt6printsupport6 (${_tesvali_qt}), libqt6network6 (${_tesvali_qt}), libqt6svg6 (${_tesvali_qt}), libqt6charts6 (${_tesvali_qt}), libcups2, qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic")
# Only the program's own files go into the package, not the build's tests.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
