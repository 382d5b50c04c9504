# zendrill-nouns: the word-list tool teachers use to prepare and check noun data files.
add_executable(zendrill-nouns ${CMAKE_SOURCE_DIR}/src/tools/nouns.cpp ${ZENDRILL_PATTERNS_SOURCES})
target_link_libraries(zendrill-nouns PRIVATE zendrill_core)
install(TARGETS zendrill-nouns RUNTIME DESTINATION bin)
# The noun benchmark reads the data file the build enciphers beside the trainer.
if(TARGET zendrill_bench)
  target_compile_definitions(zendrill_bench PRIVATE ZENDRILL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(zendrill_bench noundata)
endif()

# Word-list import and export (kvtml, CSV) for zendrill-nouns. XML is read with pugixml: small,
# and it never fetches, includes or expands anything a document declares.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

add_library(zendrill_wordlists STATIC ${ZENDRILL_WORDLISTS_SOURCES})
target_link_libraries(zendrill_wordlists PUBLIC zendrill_core PkgConfig::PUGIXML)
target_link_libraries(zendrill-nouns PRIVATE zendrill_wordlists)
if(TARGET zendrill_tests)
  target_link_libraries(zendrill_tests PRIVATE zendrill_wordlists)
  target_sources(zendrill_tests PRIVATE ${ZENDRILL_PATTERNS_SOURCES})
  add_dependencies(zendrill_tests zendrill-nouns)
endif()
