# zendrill-nouns: the word-list tool teachers use to prepare and check noun data files.
add_executable(zendrill-nouns ${CMAKE_SOURCE_DIR}/tools/nouns.cpp)
target_link_libraries(zendrill-nouns PRIVATE zendrill_core)
install(TARGETS zendrill-nouns RUNTIME DESTINATION bin)
# The noun benchmark reads the data file the build enciphers beside the trainer.
if(TARGET zendrill_bench)
  target_compile_definitions(zendrill_bench PRIVATE ZENDRILL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(zendrill_bench noundata)
endif()
