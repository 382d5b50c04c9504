# The kvtml tests check our files against the desktop trainers' own kvtml library
# (libkeduvocdocument-dev, Qt5): kvtmlpeer, built only for the tests, writes and reads kvtml with
# it. Without the library the tests that need it say so and are skipped.
find_package(Qt5 QUIET COMPONENTS Core Xml)
find_package(LibKEduVocDocument QUIET)
if(Qt5_FOUND AND TARGET LibKEduVocDocumentImport__KEduVocDocument)
  add_executable(kvtmlpeer ${CMAKE_SOURCE_DIR}/tests/tools/kvtmlpeer/kvtmlpeer.cpp)
  target_link_libraries(kvtmlpeer PRIVATE LibKEduVocDocumentImport__KEduVocDocument Qt5::Core Qt5::Xml)
  target_compile_definitions(zendrill_tests PRIVATE ZENDRILL_KVTMLPEER="$<TARGET_FILE:kvtmlpeer>")
  add_dependencies(zendrill_tests kvtmlpeer)
else()
  message(STATUS "libkeduvocdocument-dev not found: the kvtml tests against it will be skipped")
endif()
