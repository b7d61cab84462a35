# Installs the build into a staging directory with prefix /usr, as the package does, and checks
# that every file a desktop needs is where it looks for it and that AppStream accepts the tree
# (the metainfo names a desktop entry and an icon that are really installed).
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
    usr/share/applications/org.tesvali.Tesvali.desktop
    usr/share/icons/hicolor/scalable/apps/org.tesvali.Tesvali.svg
    usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${STAGE}/${f})
    file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
    message(FATAL_ERROR "not installed: ${f}\ninstalled: ${installed}")
  endif()
endforeach()

execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed (${rc}):\n${out}")
endif()
message(STATUS "${out}")
