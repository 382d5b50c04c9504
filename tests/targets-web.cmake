# Browser tests of the web version (make web-test): the desktop's side of the session files
# they compare, built with the desktop core.
add_executable(websessiontool ${CMAKE_SOURCE_DIR}/tests/web/sessiontool.cpp)
target_link_libraries(websessiontool PRIVATE zendrill_core)
