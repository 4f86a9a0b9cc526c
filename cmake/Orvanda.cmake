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
