# zendrill-report: the teacher's progress report of a folder of session files. Its figures
# live in report/ so the tests check them directly.
file(GLOB report_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report/*.cpp)
add_library(zendrill_report STATIC ${report_sources})
target_link_libraries(zendrill_report PUBLIC zendrill_core)
add_executable(zendrill-report ${CMAKE_SOURCE_DIR}/tools/report.cpp)
target_link_libraries(zendrill-report PRIVATE zendrill_report)
install(TARGETS zendrill-report RUNTIME DESTINATION bin)
target_link_libraries(zendrill_tests PRIVATE zendrill_report)
