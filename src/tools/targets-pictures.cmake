# picsheet draws every picture, real size and enlarged, into one PNG. `--target picsheet-docs`
# renews the sheet kept in docs/ (not part of the ordinary build: it writes into the sources).
add_executable(picsheet ${CMAKE_SOURCE_DIR}/src/tools/picsheet.cpp)
target_link_libraries(picsheet PRIVATE zendrill_png zendrill_headless)
add_custom_target(picsheet-docs
  COMMAND picsheet ${CMAKE_SOURCE_DIR}/docs/pictures.png
  DEPENDS picsheet
  COMMENT "Drawing docs/pictures.png"
  VERBATIM)
