# The pictures: every assets/*.pic text grid is converted by the host tool mkimages into one
# generated .cpp holding them in the stored-image layout, linked into the core library.
add_executable(mkimages ${CMAKE_SOURCE_DIR}/src/tools/mkimages.cpp ${ZENDRILL_WRITER_SOURCES})
target_include_directories(mkimages PRIVATE ${ZENDRILL_SRC})

file(GLOB picture_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.pic)
list(SORT picture_sources)
set(pictures_cpp ${CMAKE_BINARY_DIR}/generated/pictures.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(OUTPUT ${pictures_cpp}
  COMMAND mkimages -o ${pictures_cpp} ${picture_sources}
  DEPENDS mkimages ${picture_sources}
  COMMENT "Converting the pictures in assets/"
  VERBATIM)
list(APPEND ZENDRILL_GENERATED ${pictures_cpp})
