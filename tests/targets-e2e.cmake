# End-to-end test: a whole student session played in a real window under Xvfb with xdotool,
# checked on screenshots by screenquery. Needs xvfb-run, xauth, xdotool and ImageMagick's import;
# without them the test reports itself skipped.
add_executable(screenquery ${CMAKE_SOURCE_DIR}/tests/e2e/screenquery.cpp)
target_link_libraries(screenquery PRIVATE zendrill_core PkgConfig::PNG)
add_dependencies(screenquery zendrill zendrill-nouns noundata)

add_test(NAME e2e_session
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/session.sh
    $<TARGET_FILE:zendrill> $<TARGET_FILE:screenquery> $<TARGET_FILE:zendrill-nouns>
    ${CMAKE_BINARY_DIR}/failed-screens/e2e)
# xvfb-run -a picks a free display racily: one Xvfb test at a time.
set_tests_properties(e2e_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 RESOURCE_LOCK xvfb)

# The spoken answers in a real window: audible samples on SDL's disk audio driver after the
# first answer, silence and the same drill without a device.
add_test(NAME e2e_speech COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/speech.sh $<TARGET_FILE:zendrill>)
set_tests_properties(e2e_speech PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)

# A slow shared folder in a real window: the shim makes the working folder's file-system calls
# take 100 ms each, and the working messages must show meanwhile and go when done.
add_library(zendrill_slowfs MODULE ${CMAKE_SOURCE_DIR}/tests/e2e/slowfs.c)
target_link_libraries(zendrill_slowfs PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(zendrill_slowfs PROPERTIES PREFIX "")
add_dependencies(screenquery zendrill_slowfs)
add_test(NAME e2e_slowfolder
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/slowfolder.sh
    $<TARGET_FILE:zendrill> $<TARGET_FILE:screenquery> $<TARGET_FILE:zendrill_slowfs>
    ${CMAKE_BINARY_DIR}/failed-screens/e2e-slowfolder)
set_tests_properties(e2e_slowfolder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)
