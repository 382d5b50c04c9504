# zendrill-nouns: the word-list tool teachers use to prepare and check noun data files.
add_executable(zendrill-nouns ${CMAKE_SOURCE_DIR}/tools/nouns.cpp)
target_link_libraries(zendrill-nouns PRIVATE zendrill_core)
install(TARGETS zendrill-nouns RUNTIME DESTINATION bin)
