# Parts of the web version the native tests check: the key mapping (plain C++, checked as a
# table) and the lasting-storage hook that the web backend fills in.
target_sources(zendrill_tests PRIVATE ${ZENDRILL_SRC}/platform/web/webkeys.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/web/webkeys_test.cpp ${CMAKE_SOURCE_DIR}/tests/platform/web/persist_test.cpp)
