# The window measurements of bench/report.sh: a bare SDL2 window to compare the trainer with, and
# a preloadable shim that timestamps every presented frame of either. Neither is run by the tests.
add_executable(zendrill_bare ${CMAKE_SOURCE_DIR}/bench/bare.c)
target_link_libraries(zendrill_bare PRIVATE PkgConfig::SDL2)

add_library(zendrill_presentstamp MODULE ${CMAKE_SOURCE_DIR}/bench/presentstamp.c)
target_link_libraries(zendrill_presentstamp PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(zendrill_presentstamp PROPERTIES PREFIX "")

# How soon a spoken word is heard through the SDL backend's voice (see bench/voice/latency.cpp).
add_executable(zendrill_voicelatency ${CMAKE_SOURCE_DIR}/bench/voice/latency.cpp)
target_link_libraries(zendrill_voicelatency PRIVATE zendrill_sdl zendrill_core zendrill_sdl)
