# SPDX-License-Identifier: GPL-3.0-or-later
# What an install carries beside the programs: the man pages, the AppStream metainfo and the
# Debian documents. The Debian packages are built by debhelper from debian/ (scripts/check-deb.sh);
# it installs the man pages, the changelog and the copyright file itself (dh_installman,
# dh_installchangelogs, dh_installdocs), so its build turns TESVALI_INSTALL_DOCS off.
option(TESVALI_INSTALL_DOCS "Install the man pages, the changelog and the copyright file" ON)

# The release: the project version, and the date of the top entry of the Debian changelog, which
# must name that version (the package, the metainfo and the man pages say the same).
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog _tesvali_changelog)
list(GET _tesvali_changelog 0 _tesvali_top)
if(NOT _tesvali_top MATCHES "^tesvali \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog: the first line is no changelog entry: ${_tesvali_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "debian/changelog: its top entry is ${CMAKE_MATCH_1}, the project is "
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
  message(FATAL_ERROR "debian/changelog: the top entry has no trailer line with a date")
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
# packaging/<program>.<section>.in (into packaging/man/ of the build, where the Debian build takes
# it from: debian/<package>.manpages), gzips it at build time and installs it.
function(tesvali_add_man_page program section)
  set(_page ${program}.${section})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${_page}.in ${TESVALI_PACKAGING_DIR}/man/${_page} @ONLY)
  if(TESVALI_INSTALL_DOCS)
    _tesvali_gzip(${TESVALI_PACKAGING_DIR}/man/${_page} ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz)
    add_custom_target(tesvali_man_${program} ALL DEPENDS ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz)
    install(FILES ${TESVALI_PACKAGING_DIR}/gz/${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endfunction()

tesvali_add_man_page(tesvali 1)
tesvali_add_man_page(tesvali-calc 1)

configure_file(${PROJECT_SOURCE_DIR}/packaging/org.tesvali.Tesvali.metainfo.xml.in
               ${TESVALI_PACKAGING_DIR}/org.tesvali.Tesvali.metainfo.xml @ONLY)
install(FILES ${TESVALI_PACKAGING_DIR}/org.tesvali.Tesvali.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian changelog and copyright file, in the package's documentation directory. A native
# package's changelog is called changelog.gz; the copyright file gives the license.
if(TESVALI_INSTALL_DOCS)
  _tesvali_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${TESVALI_PACKAGING_DIR}/gz/changelog.gz)
  add_custom_target(tesvali_changelog ALL DEPENDS ${TESVALI_PACKAGING_DIR}/gz/changelog.gz)
  install(FILES ${TESVALI_PACKAGING_DIR}/gz/changelog.gz debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
