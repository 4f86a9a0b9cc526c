# Helpers shared by every target of the tree.
#
#   orv_library(NAME folder DEPS a b c)   a library from every .cpp below `folder`
#   orv_test(NAME name SOURCES folder DEPS ...)   one GoogleTest program per subject
# Both take EXCLUDE with subfolders (relative to the listed folder) that are a target of their own.

set(ORV_PCH ${CMAKE_SOURCE_DIR}/src/pch.h)

function(orv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                         -Wno-missing-field-initializers)
  if(ORV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One precompiled header object, reused by every target.
add_library(orv_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
target_link_libraries(orv_pch PUBLIC Qt6::Core)
target_precompile_headers(orv_pch PRIVATE ${ORV_PCH})
orv_warnings(orv_pch)

function(orv_use_pch target)
  target_precompile_headers(${target} REUSE_FROM orv_pch)
endfunction()

# Leaves out of `list_var` the files below `base`/<each excluded subfolder>.
function(orv_exclude list_var base)
  set(kept ${${list_var}})
  foreach(sub ${ARGN})
    list(FILTER kept EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${base}/${sub}/")
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

function(orv_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  orv_exclude(sources ${folder} ${ARG_EXCLUDE})
  add_library(${name} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  orv_warnings(${name})
  orv_use_pch(${name})
endfunction()

function(orv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(folder ${ARG_SOURCES})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
    orv_exclude(found ${folder} ${ARG_EXCLUDE})
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  orv_warnings(${name})
  orv_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The target graph, written at the end of the configuration for tools/check-layers: for every target of the tree
# the targets it links and its own source files.
#   target <name>
#   links <name>;<name>...
#   source <absolute path>
function(orv_write_layers)
  set(out "")
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(sources ${t} SOURCES)
      get_target_property(source_dir ${t} SOURCE_DIR)
      if(NOT links)
        set(links "")
      endif()
      string(APPEND out "target ${t}\nlinks ${links}\n")
      foreach(s ${sources})
        if(s MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} NORMALIZE)
        string(APPEND out "source ${s}\n")
      endforeach()
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${out}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orv_write_layers)

# A C library that the program loads at its first call (src/platform/base/library.h): `target` and those
# that link it compile against the headers of the pkg-config target `pkg`; `target` gets the library's file
# name, the name it is known by at run time, as the definition `definition`; nothing links the library.
function(orv_load_on_call target pkg definition)
  get_target_property(includes PkgConfig::${pkg} INTERFACE_INCLUDE_DIRECTORIES)
  if(includes)
    target_include_directories(${target} SYSTEM PUBLIC ${includes})
  endif()
  list(GET ${pkg}_LINK_LIBRARIES 0 linked)
  get_filename_component(file ${linked} NAME)
  if(CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${linked} OUTPUT_VARIABLE headers ERROR_QUIET)
    if(headers MATCHES "SONAME +([^ \n]+)")
      set(file ${CMAKE_MATCH_1})
    endif()
  endif()
  target_compile_definitions(${target} PRIVATE ${definition}="${file}")
endfunction()
