# zendrill-nouns: the word-list tool teachers use to prepare and check noun data files.
add_executable(zendrill-nouns ${CMAKE_SOURCE_DIR}/src/tools/nouns.cpp)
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
# Flash-card fields hold HTML (entities, <br>, pictures): libxml2's HTML parser reads them, told
# never to reach the network.
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)

# The dictionary's terms are read by the pattern tool's reader, so both live in one library.
add_library(zendrill_wordlists STATIC ${ZENDRILL_WORDLISTS_SOURCES} ${ZENDRILL_PATTERNS_SOURCES})
target_link_libraries(zendrill_wordlists PUBLIC zendrill_core PkgConfig::PUGIXML PkgConfig::LIBXML2)
target_link_libraries(zendrill-nouns PRIVATE zendrill_wordlists)
if(TARGET zendrill_tests)
  target_link_libraries(zendrill_tests PRIVATE zendrill_wordlists)
  add_dependencies(zendrill_tests zendrill-nouns)
endif()
if(TARGET zendrill_bench)
  target_link_libraries(zendrill_bench PRIVATE zendrill_wordlists)
  target_compile_definitions(zendrill_bench PRIVATE ZENDRILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(zendrill_bench zendrill-nouns)
endif()
