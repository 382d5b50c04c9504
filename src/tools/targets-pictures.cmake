# picsheet draws every picture, real size and enlarged, into one PNG. `--target picsheet-docs`
# renews the sheet kept in docs/ (not part of the ordinary build: it writes into the sources).
add_executable(picsheet ${CMAKE_SOURCE_DIR}/src/tools/picsheet.cpp)
target_link_libraries(picsheet PRIVATE zendrill_png zendrill_headless)
add_custom_target(picsheet-docs
  COMMAND picsheet ${CMAKE_SOURCE_DIR}/docs/pictures.png
  DEPENDS picsheet
  COMMENT "Drawing docs/pictures.png"
  VERBATIM)

# The README's pictures and the web page's copy of the start screen, drawn by the trainer in
# the headless backend; the ReadmePictures tests fail when the checked-in ones are out of date.
if(TARGET zendrill_tests)
  add_custom_target(readme-pictures
    COMMAND ${CMAKE_COMMAND} -E env ZENDRILL_WRITE_PICTURES=${CMAKE_SOURCE_DIR}/docs
            ZENDRILL_WRITE_STARTSCREEN=${CMAKE_SOURCE_DIR}/src/platform/web/startscreen.js
            $<TARGET_FILE:zendrill_tests> --gtest_filter=ReadmePictures.*
    DEPENDS zendrill_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Drawing the README's pictures into docs/ and the web page's start screen"
    VERBATIM)
endif()
