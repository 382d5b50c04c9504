# The shipped noun data: data/nouns.tsv enciphered with the key data/noun.key into noun.ge and
# noun.key beside the trainer, on every default build; installed to share/zendrill.
set(noun_list ${CMAKE_SOURCE_DIR}/data/nouns.tsv)
set(noun_key ${CMAKE_SOURCE_DIR}/data/noun.key)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/noun.ge ${CMAKE_BINARY_DIR}/noun.key
  COMMAND ${CMAKE_COMMAND} -E copy ${noun_key} ${CMAKE_BINARY_DIR}/noun.key
  COMMAND zendrill-nouns encode ${noun_list} ${CMAKE_BINARY_DIR}/noun.ge ${CMAKE_BINARY_DIR}/noun.key
  DEPENDS zendrill-nouns ${noun_list} ${noun_key}
  COMMENT "Enciphering the noun list into noun.ge"
  VERBATIM)
add_custom_target(noundata ALL DEPENDS ${CMAKE_BINARY_DIR}/noun.ge ${CMAKE_BINARY_DIR}/noun.key)
install(FILES ${CMAKE_BINARY_DIR}/noun.ge ${CMAKE_BINARY_DIR}/noun.key DESTINATION share/zendrill)
# The tests read the built data file and run the tool.
if(TARGET zendrill_tests)
  add_dependencies(zendrill_tests noundata)
endif()
