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

# The desktop host built with the test feed of synthesized SDL input
# (tests/support/input_feed.cpp), for the tests of its input handling and
# of recorded sessions.  Only the tests use it; vorlix itself has no feed.
add_executable(vorlix-fed src/platform/sdl_host.cpp tests/support/input_feed.cpp)
target_compile_definitions(vorlix-fed PRIVATE VORLIX_INPUT_FEED)
target_link_libraries(vorlix-fed PRIVATE vorlix_game vorlix_platform PkgConfig::SDL2)
add_library(vorlix_test_support STATIC ${VORLIX_TEST_SUPPORT})
target_include_directories(vorlix_test_support PUBLIC tests src src/platform)
target_link_libraries(vorlix_test_support PUBLIC GTest::gtest PkgConfig::LIBPNG)
target_compile_options(vorlix_test_support PUBLIC ${VORLIX_TEST_WARNINGS})
target_compile_definitions(vorlix_test_support PUBLIC
  VORLIX_HEADLESS="$<TARGET_FILE:vorlix-headless>"
  VORLIX_DESKTOP="$<TARGET_FILE:vorlix>"
  VORLIX_DESKTOP_FED="$<TARGET_FILE:vorlix-fed>"
  VORLIX_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(vorlix_test_support vorlix-headless vorlix vorlix-fed)

foreach(dir platform core draw assets persist terrain ballistics ai battle shop ui app tools)
  file(GLOB sources CONFIGURE_DEPENDS tests/${dir}/*_test.cpp)
  if(sources)
    add_executable(test_${dir} ${sources})
    target_link_libraries(test_${dir} PRIVATE vorlix_game vorlix_test_support vorlix_test_host GTest::gtest_main)
    gtest_discover_tests(test_${dir} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${dir})
  endif()
endforeach()

find_package(benchmark QUIET)
file(GLOB VORLIX_BENCHMARKS CONFIGURE_DEPENDS tests/*/*_bench.cpp)
if(benchmark_FOUND AND VORLIX_BENCHMARKS)
  add_executable(vorlix_bench ${VORLIX_BENCHMARKS})
  target_link_libraries(vorlix_bench PRIVATE vorlix_game vorlix_test_host benchmark::benchmark_main)
endif()
