# SPDX-License-Identifier: GPL-3.0-or-later
# The program's modules: Qt plugins that the windows load when a part of theirs is first used
# (common/module_loader.h), so that a start maps neither them nor the libraries they link. Every
# module is made by tesvali_add_module, lies in the build's modules/ folder and is installed in the
# library folder lib/tesvali; the windows find it there as common/module_loader.cpp says.
set(TESVALI_MODULE_BUILD_DIR ${PROJECT_BINARY_DIR}/modules)
file(RELATIVE_PATH TESVALI_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/tesvali)
target_compile_definitions(tesvali_ui PRIVATE TESVALI_MODULE_DIR_FROM_BIN="${TESVALI_MODULE_DIR_FROM_BIN}")

# What a module takes from the program: the core, the window look and the whole-file save are
# exported from every program that links the windows, and nothing else of the windows is (they
# are built hidden). A module holds no copy of them, so the process has one of each.
target_link_options(tesvali_ui INTERFACE -Wl,--export-dynamic)
set_target_properties(tesvali_ui PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
set_source_files_properties(${PROJECT_SOURCE_DIR}/common/window_look.cpp ${PROJECT_SOURCE_DIR}/common/save_file.cpp
  TARGET_DIRECTORY tesvali_ui PROPERTIES COMPILE_OPTIONS -fvisibility=default)

# tesvali_add_module(<target> SEAM_NAME <constant> SEAM <header>... SOURCES <file>... LIBS <lib>...)
# Both sides of a module's seam are built from the same headers (SEAM, from the source folder):
# their digest is in the module's metadata (generated/modules/<target>.json, named by the plugin's
# Q_PLUGIN_METADATA with the program version) and in the program, as the constant SEAM_NAME of
# generated/modules/<target>_seam.h; the program refuses a module whose digest or version differs.
# Whatever links the windows can use the module: it is built with them.
function(tesvali_add_module target)
  cmake_parse_arguments(ARG "" "SEAM_NAME" "SEAM;SOURCES;LIBS" ${ARGN})
  set(_text "")
  foreach(header IN LISTS ARG_SEAM)
    file(READ ${PROJECT_SOURCE_DIR}/${header} _header_text)
    string(APPEND _text "${header}\n${_header_text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  endforeach()
  string(SHA256 _seam "${_text}")
  set(_generated ${PROJECT_BINARY_DIR}/generated/modules)
  file(CONFIGURE OUTPUT ${_generated}/${target}_seam.h CONTENT
       "// A digest of the headers the seam of ${target} passes through, made when the build is\n// configured; the module carries the same in its metadata (${target}.json).\ninline constexpr char ${ARG_SEAM_NAME}[] = \"${_seam}\";\n")
  file(CONFIGURE OUTPUT ${_generated}/${target}.json CONTENT
       "{\n    \"version\": \"${PROJECT_VERSION}\",\n    \"seam\": \"${_seam}\"\n}\n")

  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated ${_generated})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES
    PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${TESVALI_MODULE_BUILD_DIR})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tesvali)
  add_dependencies(tesvali_ui ${target})
endfunction()

# A program built here takes the modules of this build only: beside it the build writes the way
# from its folder to the module folder (read by common/module_loader.cpp). An installed program
# has no such file. Every folder of programs that link the windows calls this.
function(tesvali_mark_build_tree)
  file(RELATIVE_PATH _way ${CMAKE_CURRENT_BINARY_DIR} ${TESVALI_MODULE_BUILD_DIR})
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/tesvali-build-tree "${_way}\n")
endfunction()
