# The test suite: one GoogleTest program per folder of tests/, found by glob,
# and the benchmarks.
find_package(GTest REQUIRED)
include(GoogleTest)

# GCC 12 warns falsely about std::string concatenation inlined at -O2
# (memcpy "overlap" and bounds warnings inside libstdc++); the tests build
# strings freely, so those two warnings are off for test code only.
set(VORLIX_TEST_WARNINGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VORLIX_TEST_WARNINGS -Wno-restrict -Wno-array-bounds -Wno-stringop-overread)
endif()

# Shared test support: a stand-in host for unit tests, and helpers that run
# vorlix-headless scripts and read back their PNG and JSON output.
add_library(vorlix_test_host OBJECT tests/support/test_host.cpp)
target_link_libraries(vorlix_test_host PUBLIC vorlix_platform)
target_include_directories(vorlix_test_host PUBLIC tests)
target_compile_options(vorlix_test_host PRIVATE ${VORLIX_TEST_WARNINGS})

file(GLOB VORLIX_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
list(REMOVE_ITEM VORLIX_TEST_SUPPORT ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/test_host.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/input_feed.cpp)

add_library(vorlix_test_support STATIC ${VORLIX_TEST_SUPPORT})
target_include_directories(vorlix_test_support PUBLIC tests src src/platform)
target_link_libraries(vorlix_test_support PUBLIC GTest::gtest PkgConfig::LIBPNG)
target_compile_options(vorlix_test_support PUBLIC ${VORLIX_TEST_WARNINGS})
target_compile_definitions(vorlix_test_support PUBLIC
  VORLIX_HEADLESS="${VORLIX_HEADLESS_COMMAND}"
  VORLIX_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(vorlix_test_support vorlix-headless)

# The desktop-host tests need SDL2.  A build without it (the ARM build)
# leaves out the files desktop_*_test.cpp, and the tests elsewhere that
# start the desktop host skip themselves (DesktopHostBuilt() is false).
if(TARGET vorlix)
  # The desktop host built with the test feed of synthesized SDL input
  # (tests/support/input_feed.cpp), for the tests of its input handling and
  # of recorded sessions.  Only the tests use it; vorlix itself has no feed.
  add_executable(vorlix-fed src/platform/sdl_host.cpp tests/support/input_feed.cpp)
  target_compile_definitions(vorlix-fed PRIVATE VORLIX_INPUT_FEED)
  target_link_libraries(vorlix-fed PRIVATE vorlix_game vorlix_platform PkgConfig::SDL2)
  target_compile_definitions(vorlix_test_support PUBLIC
    VORLIX_DESKTOP="$<TARGET_FILE:vorlix>"
    VORLIX_DESKTOP_FED="$<TARGET_FILE:vorlix-fed>")
  add_dependencies(vorlix_test_support vorlix vorlix-fed)
else()
  file(GLOB VORLIX_DESKTOP_TESTS CONFIGURE_DEPENDS tests/*/desktop_*_test.cpp)
  message(STATUS "No desktop host: skipping the desktop-host tests")
  add_test(NAME desktop_host_tests_skipped_without_SDL2
    COMMAND ${CMAKE_COMMAND} -E echo "The desktop-host tests need SDL2, which this build has not: skipped")
  set_tests_properties(desktop_host_tests_skipped_without_SDL2 PROPERTIES DISABLED TRUE)
endif()

# In a cross build a test program runs under the emulator through a small
# wrapper script of its own.  The program is started with the wrapper as
# its name, so a test that runs its own program again (GoogleTest's
# thread-safe death tests execute argv[0]) starts it under the emulator too.
function(vorlix_run_test_on_device target)
  if(NOT CMAKE_CROSSCOMPILING)
    return()
  endif()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  set(wrapper ${CMAKE_BINARY_DIR}/on-device/${target})
  file(GENERATE OUTPUT ${wrapper}
    CONTENT "#!/bin/sh
# Runs the ARM test program ${target} under the emulator.  CTest passes the
# program's path first; the program itself, running itself again, does not.
program='$<TARGET_FILE:${target}>'
[ \"$1\" = \"$program\" ] && shift
exec ${emulator} -0 \"$0\" \"$program\" \"$@\"
"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${wrapper})
endfunction()

foreach(dir platform core draw assets persist terrain ballistics ai battle shop ui app tools)
  file(GLOB sources CONFIGURE_DEPENDS tests/${dir}/*_test.cpp)
  if(VORLIX_DESKTOP_TESTS AND sources)
    list(REMOVE_ITEM sources ${VORLIX_DESKTOP_TESTS})
  endif()
  if(sources)
    add_executable(test_${dir} ${sources})
    target_link_libraries(test_${dir} PRIVATE vorlix_game vorlix_test_support vorlix_test_host GTest::gtest_main)
    vorlix_run_test_on_device(test_${dir})
    gtest_discover_tests(test_${dir} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${dir})
  endif()
endforeach()

# The pictures check of test_tools runs the painters of art/; a cross build
# has no painters for the build machine, and the test skips itself there.
if(NOT CMAKE_CROSSCOMPILING)
  add_dependencies(test_tools paint_menu paint_screens paint_icons)
  target_compile_definitions(test_tools PRIVATE VORLIX_PAINTERS_DIR="$<TARGET_FILE_DIR:paint_menu>")
endif()

find_package(benchmark QUIET)
file(GLOB VORLIX_BENCHMARKS CONFIGURE_DEPENDS tests/*/*_bench.cpp)
if(benchmark_FOUND AND VORLIX_BENCHMARKS)
  add_executable(vorlix_bench ${VORLIX_BENCHMARKS})
  target_link_libraries(vorlix_bench PRIVATE vorlix_game vorlix_test_host benchmark::benchmark_main)
endif()

# The frozen replays: each script of tests/device/ run on the headless host
# with each of its clocks, every output compared with its digest in
# tests/device/frozen.txt (tests/device/frozen.sh; make freeze rewrites the
# file).  A failure names the first output that changed and leaves the runs
# in frozen/ of the build folder.
file(GLOB VORLIX_DEVICE_SCRIPTS CONFIGURE_DEPENDS tests/device/*.script)
foreach(script ${VORLIX_DEVICE_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME frozen_replay.${name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/device/frozen.sh check ${VORLIX_HEADLESS_COMMAND}
            ${CMAKE_BINARY_DIR}/frozen/${name} ${script})
  set_tests_properties(frozen_replay.${name} PROPERTIES LABELS frozen)
endforeach()

# The search for the costliest aims, run by hand: ninja -C build/DIR vorlix-aim-search.
add_executable(vorlix-aim-search EXCLUDE_FROM_ALL tools/aim_search.cpp)
target_link_libraries(vorlix-aim-search PRIVATE vorlix_game vorlix_test_host)
target_include_directories(vorlix-aim-search PRIVATE tests)

# The counter of make device-bench is tested with the tools (native builds).
if(TARGET vorlix-arm-count)
  add_dependencies(vorlix_test_support vorlix-arm-count)
endif()
