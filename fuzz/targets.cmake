# libFuzzer targets: fuzz/<name>.cpp becomes fuzz_<name>, built only with ZENDRILL_FUZZ (clang).
if(ZENDRILL_FUZZ)
  add_custom_target(fuzzers)
  # The code under test carries the coverage counters libFuzzer steers by, not only the targets.
  target_compile_options(zendrill_core PRIVATE -fsanitize=fuzzer-no-link)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${fuzz_sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE zendrill_headless zendrill_core zendrill_headless)
    add_dependencies(fuzzers fuzz_${name})
  endforeach()
  # Targets of the tools' code (made before this file is read), counted for coverage like
  # the core: the word-list import and the report's folder walk.
  target_compile_options(zendrill_wordlists PRIVATE -fsanitize=fuzzer-no-link)
  target_link_libraries(fuzz_wordlists PRIVATE zendrill_wordlists)
  target_compile_options(zendrill_report PRIVATE -fsanitize=fuzzer-no-link)
  target_link_libraries(fuzz_reportfolder PRIVATE zendrill_report)
endif()
