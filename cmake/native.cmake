# Native build of the pure core: unit tests under AddressSanitizer and UBSan,
# libFuzzer targets (clang) and Google Benchmark.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

set(TDL_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(TDL_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs under ctest")

function(tdl_core_library name)
  add_library(${name} STATIC ${TDL_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TDL_WARNINGS})
endfunction()

# Sanitized core and its unit tests.
tdl_core_library(tandelo_core_san)
target_compile_options(tandelo_core_san PUBLIC ${TDL_SANITIZE} -g -O1)
target_link_options(tandelo_core_san PUBLIC ${TDL_SANITIZE})

file(GLOB TDL_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*_test.cpp)
add_executable(core_tests ${TDL_NATIVE_TESTS})
target_link_libraries(core_tests PRIVATE tandelo_core_san GTest::gtest GTest::gtest_main)
target_compile_options(core_tests PRIVATE ${TDL_WARNINGS})
gtest_discover_tests(core_tests PROPERTIES LABELS native)

# Fuzz targets: each runs for TDL_FUZZ_SECONDS under ctest, from a corpus kept in the build tree.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  tdl_core_library(tandelo_core_fuzz)
  target_compile_options(tandelo_core_fuzz PUBLIC -fsanitize=fuzzer-no-link,address,undefined -g -O1)
  file(GLOB TDL_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  foreach(src ${TDL_FUZZERS})
    get_filename_component(fuzzer ${src} NAME_WE)
    add_executable(${fuzzer} ${src})
    target_link_libraries(${fuzzer} PRIVATE tandelo_core_fuzz)
    target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined ${TDL_WARNINGS})
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${fuzzer})
    add_test(NAME ${fuzzer}
             COMMAND ${fuzzer} -max_total_time=${TDL_FUZZ_SECONDS} -print_final_stats=1
                     ${CMAKE_BINARY_DIR}/corpus/${fuzzer})
    set_tests_properties(${fuzzer} PROPERTIES LABELS fuzz)
  endforeach()
endif()

# Benchmarks: optimised core without sanitizers. Run by scripts/bench.sh, not by ctest.
tdl_core_library(tandelo_core_rel)
target_compile_options(tandelo_core_rel PUBLIC -O2)
file(GLOB TDL_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/bench/*_bench.cpp)
foreach(src ${TDL_BENCHES})
  get_filename_component(bench ${src} NAME_WE)
  add_executable(${bench} ${src})
  target_link_libraries(${bench} PRIVATE tandelo_core_rel benchmark::benchmark)
  target_compile_options(${bench} PRIVATE -O2 ${TDL_WARNINGS})
endforeach()
