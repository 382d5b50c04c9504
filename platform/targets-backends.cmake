# The shared platform code calls into its backend (initgraph, the input hooks), so every
# program names its backend again after the core library for the linker to find it.
target_link_libraries(zendrill PRIVATE zendrill_core zendrill_sdl)
get_property(all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${all_targets})
  if(t STREQUAL "zendrill_tests" OR t STREQUAL "zendrill_bench" OR t MATCHES "^fuzz_")
    target_link_libraries(${t} PRIVATE zendrill_core zendrill_headless)
  endif()
endforeach()
