# zendrill-report: the teacher's progress report of a folder of session files. Its figures
# live in src/report/ so the tests check them directly.

add_library(zendrill_report STATIC ${ZENDRILL_REPORT_SOURCES})
target_link_libraries(zendrill_report PUBLIC zendrill_core)
add_executable(zendrill-report ${CMAKE_SOURCE_DIR}/src/tools/report.cpp)
target_link_libraries(zendrill-report PRIVATE zendrill_report)
install(TARGETS zendrill-report RUNTIME DESTINATION bin)
if(TARGET zendrill_tests)
  target_link_libraries(zendrill_tests PRIVATE zendrill_report)
endif()
