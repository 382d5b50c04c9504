# Tests of the SDL2 backend itself, in a program of their own linked with SDL2: the key mapping,
# the presenter's pure parts and the start-up failure without a display run anywhere; the window
# tests need an X display and run under xvfb-run (skipped where it is missing).
file(GLOB sdltest_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/sdl/*.cpp)
add_executable(zendrill_sdltests ${sdltest_sources})
target_include_directories(zendrill_sdltests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The resize-storm test sends its resizes straight to the X server with Xlib.
target_link_libraries(zendrill_sdltests PRIVATE zendrill_sdl zendrill_core zendrill_sdl
  GTest::gtest GTest::gtest_main PkgConfig::X11)
target_compile_definitions(zendrill_sdltests PRIVATE
  ZENDRILL_BINARY_DIR="${CMAKE_BINARY_DIR}" ZENDRILL_TRAINER="$<TARGET_FILE:zendrill>")
# The start-up test runs the trainer, which reads the noun data before it opens the display.
add_dependencies(zendrill_sdltests zendrill)
if(TARGET noundata)
  add_dependencies(zendrill_sdltests noundata)
endif()

# The X client libraries keep allocations until exit that a sanitizer build would report as leaks.
set(sdltest_env "ASAN_OPTIONS=detect_leaks=0")
gtest_discover_tests(zendrill_sdltests TEST_FILTER "SdlKeys.*:SdlStartup.*:SdlPresent.*:SpeechEngine.*"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${sdltest_env}")

# -noreset keeps the X server's state (where its pointer is) when a test closes and reopens the
# display, which otherwise is its only client.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME SdlWindow.OpensAndClosesUnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset"
            $<TARGET_FILE:zendrill_sdltests> --gtest_filter=SdlWindow.*:SdlTrainer.*)
else()
  add_test(NAME SdlWindow.OpensAndClosesUnderXvfb
    COMMAND ${CMAKE_COMMAND} -E echo "[  SKIPPED ] xvfb-run is not installed")
endif()
set_tests_properties(SdlWindow.OpensAndClosesUnderXvfb PROPERTIES
  ENVIRONMENT "${sdltest_env}" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
  RESOURCE_LOCK xvfb TIMEOUT 120)

# The first-frame test preloads this into the trainer: it saves the first presented picture.
add_library(zendrill_firstframe MODULE ${CMAKE_SOURCE_DIR}/tests/platform/sdl/firstframe.c)
target_link_libraries(zendrill_firstframe PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
set_target_properties(zendrill_firstframe PROPERTIES PREFIX "")
add_dependencies(zendrill_sdltests zendrill_firstframe)
target_compile_definitions(zendrill_sdltests PRIVATE
  ZENDRILL_FIRSTFRAME_SHIM="$<TARGET_FILE:zendrill_firstframe>")
