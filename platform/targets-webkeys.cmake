# The web backend's key mapping is plain C++: the native tests check it as a table.
target_sources(zendrill_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/webkeys.cpp
  ${CMAKE_SOURCE_DIR}/tests/web/webkeys_test.cpp)
