# Helpers shared by every folder of the tree.

# Warnings as errors on our own code only.
function(veltrane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The precompiled header every test program shares: googletest and the standard headers tests use most.
# Test programs compile with the options and definitions below, so one header serves them all. It is made by an
# empty program of its own because a program's position-independent code (-fPIE) must match the header's.
function(veltrane_test_precompiled_header)
  if(TARGET veltrane_test_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/veltrane_test_pch.cpp)
  file(WRITE ${source} "// the shared precompiled header of the test programs is compiled with this file\nint main() { return 0; }\n")
  add_executable(veltrane_test_pch ${source})
  veltrane_test_options(veltrane_test_pch)
  target_link_libraries(veltrane_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_precompile_headers(veltrane_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional>
    <limits> <memory> <numbers> <optional> <random> <span> <string> <string_view> <thread> <vector>)
endfunction()

# Options of every test program and of their shared precompiled header.
function(veltrane_test_options target)
  target_compile_definitions(${target} PRIVATE
    VELTRANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELTRANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  veltrane_warnings(${target})
  # g++ 12 reports string concatenations in tests as out of bounds or overflowing, and a variant's shared_ptr
  # member as maybe uninitialised, when they cannot be (its known false positives once googletest's and the
  # standard library's templates are inlined into test code); the libraries and programs keep these warnings.
  target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
    -Wno-maybe-uninitialized)
  # Test files are mostly assertion macros: optimising them hard costs most of their compile time and buys nothing,
  # while the code they test is built as the program ships it.
  target_compile_options(${target} PRIVATE -O1)
  # Tests that wait for real work stretch their deadlines in the slower sanitizer builds (sanitizer_build.h).
  if(VELTRANE_TEST_SLOWDOWN)
    target_compile_definitions(${target} PRIVATE VELTRANE_TEST_SLOWDOWN=${VELTRANE_TEST_SLOWDOWN})
  endif()
endfunction()

# The standard headers most sources of the larger libraries include, parsed once per library instead of once per
# file (about a third of such a file's compile time; the code compiled is the same). Project headers stay out, so that editing one rebuilds
# only the files that include it.
function(veltrane_library_precompiled_header target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <array> <bit> <cmath> <cstddef> <cstdint> <filesystem> <functional> <limits> <memory> <mutex>
    <numbers> <optional> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
endfunction()

# A test program's files compile in batches: one compiler run includes sixteen test files in turn, so the project
# headers they share are parsed once per batch instead of once per file (most of a test file's compile time;
# batches of sixteen take about a third less than batches of eight).
# Names a test file defines at file scope must therefore be unique across its program: tools/check_test_names.py
# (the test_names_check test) lists any that are not, whichever batch the files fall in.
# -DVELTRANE_TEST_BATCHES=OFF compiles every test file on its own.
function(veltrane_test_batches target)
  if(VELTRANE_TEST_BATCHES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# A library's sources compile in batches as the test files do, and for the same reason. The names a source defines
# at file scope (helpers in anonymous namespaces, constants, types, macros) must be unique across its library:
# tools/check_test_names.py lists any that are not. -DVELTRANE_LIBRARY_BATCHES=OFF compiles one file at a time.
function(veltrane_library_batches target)
  if(VELTRANE_LIBRARY_BATCHES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# veltrane_library(<name> [UNBATCHED] [DEPS <targets...>] [PUBLIC_LIBS <libs...>] [TEST_LIBS <libs...>]
#                  [EXCLUDE_DIRS <subfolders...>] [TEST_FILTER <gtest filter>])
#
# Builds the static library veltrane_<name> from every .cpp below the current folder, leaving out the
# tests/ and fuzz/ folders and a main.cpp at the top. Tests (every .cpp in a tests/ folder below) become one program,
# veltrane_<name>_tests, registered with CTest. Fuzz targets (every .cpp in a fuzz/ folder) become one
# program each when VELTRANE_FUZZ is on. TEST_FILTER limits which tests CTest lists (tests that need something
# the plain run lacks are registered apart by the caller). UNBATCHED compiles the library's sources one at a time
# (the name check then leaves them out).
function(veltrane_library name)
  cmake_parse_arguments(ARG "UNBATCHED" "TEST_FILTER" "DEPS;PUBLIC_LIBS;TEST_LIBS;EXCLUDE_DIRS" ${ARGN})
  set(target veltrane_${name})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources "")
  set(tests "")
  set(fuzzers "")
  foreach(file IN LISTS all_sources)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    set(excluded FALSE)
    foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
      if(rel MATCHES "^${dir}/")
        set(excluded TRUE)
      endif()
    endforeach()
    if(excluded)
      continue()
    endif()
    if(rel MATCHES "(^|/)tests/")
      list(APPEND tests ${file})
    elseif(rel STREQUAL "main.cpp")
      # a folder's main.cpp belongs to its program, not to its library
    elseif(rel MATCHES "(^|/)fuzz/")
      list(APPEND fuzzers ${file})
    else()
      list(APPEND sources ${file})
    endif()
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    veltrane_warnings(${target})
    if(NOT ARG_UNBATCHED)
      veltrane_library_batches(${target})
    endif()
  else()
    # A folder with headers only (or nothing yet) still gives its dependants one name to link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()

  if(VELTRANE_TESTS AND tests)
    add_executable(${target}_tests ${tests})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_LIBS} GTest::gmock GTest::gtest_main)
    veltrane_test_options(${target}_tests)
    # Every test file parses googletest and much of the standard library; parsing them once for the whole tree
    # instead of once per file halves the compile time of a typical test file.
    veltrane_test_precompiled_header()
    target_precompile_headers(${target}_tests REUSE_FROM veltrane_test_pch)
    veltrane_test_batches(${target}_tests)
    set(filter "")
    if(ARG_TEST_FILTER)
      set(filter TEST_FILTER ${ARG_TEST_FILTER})
    endif()
    gtest_discover_tests(${target}_tests ${filter} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()

  if(VELTRANE_FUZZ)
    foreach(file IN LISTS fuzzers)
      get_filename_component(stem ${file} NAME_WE)
      add_executable(fuzz_${stem} ${file})
      target_link_libraries(fuzz_${stem} PRIVATE ${target})
      target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    endforeach()
  endif()
endfunction()

# veltrane_outside_library(<name> [SHARED <libraries...>] [STATIC <archive names...>])
#
# A library from the system, as veltrane_outside_<name>. Programs and tests link its SHARED form. The VST3 module
# (a target whose VELTRANE_PLUGIN_MODULE property is on) must not share a library with the host that loads it,
# so it takes the STATIC archives instead (lib<name>.a, linked in with their symbols kept local); with no
# STATIC archives the module links nothing, and either supplies the library's functions itself
# (plugin/outside/) or must not call them at all: a call left over fails the module's link.
function(veltrane_outside_library name)
  cmake_parse_arguments(ARG "" "" "SHARED;STATIC" ${ARGN})
  set(in_module "$<BOOL:$<TARGET_PROPERTY:VELTRANE_PLUGIN_MODULE>>")
  add_library(veltrane_outside_${name} INTERFACE)
  foreach(library IN LISTS ARG_SHARED)
    target_link_libraries(veltrane_outside_${name} INTERFACE "$<$<NOT:${in_module}>:${library}>")
  endforeach()
  foreach(archive IN LISTS ARG_STATIC)
    find_library(VELTRANE_ARCHIVE_${archive} NAMES lib${archive}.a REQUIRED)
    target_link_libraries(veltrane_outside_${name} INTERFACE "$<${in_module}:${VELTRANE_ARCHIVE_${archive}}>")
  endforeach()
endfunction()

# The address sanitizer build's programs, tests and tools alike, keep Mesa's OpenGL driver loaded, so that the leak
# checker can still name the memory the driver leaves (base/test_support/gl_driver/). The program's own dlclose
# must reach the libraries that call it, hence the export. Called once, after every folder is added.
function(veltrane_keep_gl_driver_in_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE veltrane_keep_gl_driver_loaded)
      target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    veltrane_keep_gl_driver_in_programs(${subdir})
  endforeach()
endfunction()
