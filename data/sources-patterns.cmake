# The gender patterns the trainer teaches: the rows of data/patterns.tsv with at least 50
# dictionary nouns and a 90 % share, turned by data/patterns-source.cmake (a CMake script, so
# the desktop and web builds need no host tool for it) into a generated source of the core.
set(patterns_table ${ZENDRILL_SRC}/../data/patterns.tsv)
set(patterns_cpp ${CMAKE_BINARY_DIR}/generated/genderpatterns.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(OUTPUT ${patterns_cpp}
  COMMAND ${CMAKE_COMMAND} -DTABLE=${patterns_table} -DOUT=${patterns_cpp}
    -P ${ZENDRILL_SRC}/../data/patterns-source.cmake
  DEPENDS ${patterns_table} ${ZENDRILL_SRC}/../data/patterns-source.cmake
  COMMENT "Compiling the gender patterns of data/patterns.tsv"
  VERBATIM)
list(APPEND ZENDRILL_GENERATED ${patterns_cpp})
