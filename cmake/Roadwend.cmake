# Helpers shared by every folder's CMakeLists.txt.

# rw_library(<name> <dir> DEPS <targets...>): a shared library of every .cpp in <dir>.
# Libraries register their types from static initialisers; shared libraries
# keep every one of them without linker tricks.
function(rw_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Every symbol must come from the library's own dependencies, so a call
  # against the direction of the dependencies fails to link. (Not in the fuzz
  # build: clang leaves the sanitizer runtimes to the executable, so a shared
  # library there always has undefined symbols; the other builds check.)
  if(NOT ROADWEND_FUZZ)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()

# Link our libraries so that each one is loaded even when nothing refers to
# it by symbol (its types still register themselves).
function(rw_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()

# Tests that open a real window under Xvfb. Mesa's llvmpipe keeps threads of its
# own running at exit, which LeakSanitizer's exit-time thread stop can crash on,
# so the sanitizer build checks these tests for memory errors but not for leaks.
function(rw_window_test name)
  set_tests_properties(${name} PROPERTIES LABELS window
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=path_list_append:detect_leaks=0")
endfunction()

# rw_test(<name> SOURCES <files...> LIBS <libs...> [WINDOW]): a GoogleTest binary
# whose tests ctest lists one by one. WINDOW tests run under xvfb-run.
function(rw_test name)
  cmake_parse_arguments(ARG "WINDOW" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  rw_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ROADWEND_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
  if(ARG_WINDOW)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:${name}>)
    rw_window_test(${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "ROADWEND_ASSETS=${CMAKE_SOURCE_DIR}/assets")
  endif()
endfunction()
