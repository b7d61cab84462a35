# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging directory with prefix /usr, as the package does, and checks
# that every file a desktop needs is where it looks for it and that AppStream accepts the tree
# (the metainfo names a desktop entry and an icon that are really installed); that the Debian
# documents and the man page are there, gzipped as Debian wants them; and that the changelog and
# the metainfo name the project's version. The metainfo's categories are the desktop entry's, its
# <provides> names every installed program, and every program has a man page whose SEE ALSO names
# the other programs. DOCS=OFF (a Debian build, where debhelper installs the documents): the man
# pages are checked in the build tree instead. No installed program or library
# names the build or source folder, and no module (応力分布, printing) holds a copy of what the program gives it.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
    usr/bin/tesvali
    usr/bin/tesvali-calc
    usr/${LIBDIR}/tesvali/tesvali_profile.so
    usr/${LIBDIR}/tesvali/tesvali_print.so
    usr/share/locale/ja/LC_MESSAGES/tesvali-calc.mo
    usr/share/applications/org.tesvali.Tesvali.desktop
    usr/share/mime/packages/org.tesvali.Tesvali.xml
    usr/share/icons/hicolor/scalable/apps/org.tesvali.Tesvali.svg
    usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml)
if(DOCS)
  list(APPEND expected
       usr/share/man/man1/tesvali.1.gz
       usr/share/man/man1/tesvali-calc.1.gz
       usr/share/doc/tesvali/changelog.gz
       usr/share/doc/tesvali/copyright)
endif()
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/org.tesvali.Tesvali.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${STAGE}/${f})
    file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
    message(FATAL_ERROR "not installed: ${f}\ninstalled: ${installed}")
  endif()
endforeach()

# Each icon is a PNG of the size its directory names (width and height from the IHDR chunk).
foreach(size 16 22 24 32 48 64 128 256)
  file(READ ${STAGE}/usr/share/icons/hicolor/${size}x${size}/apps/org.tesvali.Tesvali.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT header MATCHES "^89504e47" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "hicolor/${size}x${size}: not a ${size} x ${size} PNG (${width} x ${height})")
  endif()
endforeach()

if(DOCS)
  # gzip with the best compression (XFL 2) and no time stamp (MTIME 0), as lintian requires.
  foreach(f usr/share/man/man1/tesvali.1.gz usr/share/man/man1/tesvali-calc.1.gz usr/share/doc/tesvali/changelog.gz)
    file(READ ${STAGE}/${f} header LIMIT 10 HEX)
    if(NOT header MATCHES "^1f8b08000000000002")
      message(FATAL_ERROR "${f}: not gzipped with -9n (header ${header})")
    endif()
  endforeach()

  # One version everywhere: the changelog's top entry and the metainfo's release are the project's.
  execute_process(COMMAND gzip -dc ${STAGE}/usr/share/doc/tesvali/changelog.gz OUTPUT_VARIABLE changelog)
  if(NOT changelog MATCHES "^tesvali \\(${VERSION}\\) ")
    string(REGEX MATCH "^[^\n]*" top "${changelog}")
    message(FATAL_ERROR "the changelog's top entry is not version ${VERSION}: ${top}")
  endif()
endif()
file(READ ${STAGE}/usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"")
  message(FATAL_ERROR "the metainfo names no release ${VERSION} with a date")
endif()

# The metainfo's categories are the desktop entry's: a software centre files the program where
# the desktop's menu does.
file(STRINGS ${STAGE}/usr/share/applications/org.tesvali.Tesvali.desktop categories_line REGEX "^Categories=")
string(REGEX REPLACE "^Categories=" "" desktop_categories "${categories_line}") # a list already
list(REMOVE_ITEM desktop_categories "")
list(SORT desktop_categories)
string(REGEX MATCHALL "<category>[^<]*</category>" metainfo_categories "${metainfo}")
list(TRANSFORM metainfo_categories REPLACE "</?category>" "")
list(SORT metainfo_categories)
if(NOT metainfo_categories STREQUAL desktop_categories)
  message(FATAL_ERROR "the metainfo's categories (${metainfo_categories}) are not the desktop entry's "
                      "(${desktop_categories})")
endif()

# Every installed program: named in <provides>, with a man page whose SEE ALSO names the others.
file(GLOB programs RELATIVE ${STAGE}/usr/bin ${STAGE}/usr/bin/*)
string(REGEX MATCHALL "<binary>[^<]*</binary>" provided "${metainfo}")
list(TRANSFORM provided REPLACE "</?binary>" "")
list(SORT programs)
list(SORT provided)
if(NOT provided STREQUAL programs)
  message(FATAL_ERROR "the metainfo provides the binaries (${provided}), the install has (${programs})")
endif()
foreach(program IN LISTS programs)
  set(page ${BUILD_DIR}/packaging/man/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${program} has no man page (packaging/${program}.1.in, tesvali_add_man_page)")
  endif()
  file(READ ${page} text)
  string(REGEX MATCH "\n\\.SH SEE ALSO\n.*" see_also "${text}")
  foreach(other IN LISTS programs)
    string(REPLACE "-" "\\\\?-" other_pattern "${other}") # "tesvali\-calc" in the page
    if(NOT other STREQUAL program AND NOT see_also MATCHES "\\.BR ${other_pattern} \\(1\\)")
      message(FATAL_ERROR "${program}(1) has no SEE ALSO ${other}(1)")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed (${rc}):\n${out}")
endif()
message(STATUS "${out}")

# No build path in what is installed: the printable strings of every installed program and library
# (as `strings` and `strings -el` show them) name neither the build folder nor the source folder.
# A sanitizer build is never installed, and its instrumentation records every source file's path
# for its reports: there, nothing is looked for.
set(binaries)
if(NOT SANITIZED)
  file(GLOB_RECURSE binaries ${STAGE}/usr/bin/* ${STAGE}/usr/lib/*)
endif()
foreach(f IN LISTS binaries)
  foreach(folder IN ITEMS ${BUILD_DIR} ${SOURCE_DIR})
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern "${folder}")
    # Qt's string literals are UTF-16: those are read too.
    foreach(encoding IN ITEMS UTF-8 UTF-16LE)
      file(STRINGS ${f} found REGEX "${pattern}" ENCODING ${encoding})
      if(found)
        list(GET found 0 first)
        message(FATAL_ERROR "${f} names ${folder} (${encoding}): ${first}")
      endif()
    endforeach()
  endforeach()
endforeach()

cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
# One copy of the core and the window look in the process: every function the program exports
# for the module is absent from the module's own symbols, so the module takes it from the program.
function(_defined_functions file dynamic out)
  execute_process(COMMAND ${NM} ${dynamic} --defined-only --format=posix ${file}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm ${file} failed (${rc})")
  endif()
  string(REGEX MATCHALL "[^\n]+ [Tt] " lines "${text}")
  list(TRANSFORM lines REPLACE " [Tt] $" "")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()
_defined_functions(${STAGE}/usr/bin/tesvali -D exported)
list(LENGTH exported exported_count)
if(exported_count EQUAL 0)
  message(FATAL_ERROR "the program exports no function for the modules")
endif()
foreach(module tesvali_profile tesvali_print)
  _defined_functions(${STAGE}/usr/${LIBDIR}/tesvali/${module}.so "" in_module)
  set(copies ${in_module})
  list(REMOVE_ITEM copies _init _fini)
  set(_both "")
  foreach(name IN LISTS copies)
    if(name IN_LIST exported)
      list(APPEND _both ${name})
    endif()
  endforeach()
  if(_both)
    message(FATAL_ERROR "${module} has its own copy of functions the program gives it: ${_both}")
  endif()
endforeach()
