# The source files of every part, listed by hand, layer by layer from the top (see the README's
# layout table). The desktop build (the top CMakeLists.txt) and the web build
# (src/platform/web/CMakeLists.txt) both take their lists from here, so the two never differ.
# ZENDRILL_SRC is the src/ folder.

# The character set: code page 437, UTF-8 and the keyboard's letters. The bottom layer, below
# the platform door, so the backends use it as well as everything above them; it goes into the
# core below, which every program and the web build compile or link.
set(ZENDRILL_CHARSET_SOURCES ${ZENDRILL_SRC}/charset/charset.cpp)

# The trainer's core: everything between the program's main and the platform door, and the
# character set beneath it.
set(ZENDRILL_CORE_SOURCES
  # program (the main functions are listed below, one per kind of program)
  ${ZENDRILL_SRC}/program/mainloop.cpp
  ${ZENDRILL_SRC}/program/quitprompt.cpp
  # screens
  ${ZENDRILL_SRC}/screens/menus/menus.cpp
  ${ZENDRILL_SRC}/screens/menus/system.cpp
  ${ZENDRILL_SRC}/screens/menus/lessons.cpp
  ${ZENDRILL_SRC}/screens/drill/drills.cpp
  ${ZENDRILL_SRC}/screens/drill/feedback.cpp
  ${ZENDRILL_SRC}/screens/drill/meter.cpp
  ${ZENDRILL_SRC}/screens/drill/questions.cpp
  ${ZENDRILL_SRC}/screens/review/window.cpp
  ${ZENDRILL_SRC}/screens/graphs/browser.cpp
  ${ZENDRILL_SRC}/screens/help/help.cpp
  ${ZENDRILL_SRC}/screens/help/mainhelp.cpp
  ${ZENDRILL_SRC}/screens/help/pages.cpp
  ${ZENDRILL_SRC}/screens/sessions/chooser.cpp
  ${ZENDRILL_SRC}/screens/sessions/sessions.cpp
  # user interface parts
  ${ZENDRILL_SRC}/ui/panel/panel.cpp
  ${ZENDRILL_SRC}/ui/input/buttons.cpp
  ${ZENDRILL_SRC}/ui/input/lineedit.cpp
  ${ZENDRILL_SRC}/ui/input/poll.cpp
  ${ZENDRILL_SRC}/ui/draw/icons.cpp
  ${ZENDRILL_SRC}/ui/draw/letter.cpp
  ${ZENDRILL_SRC}/ui/draw/windows.cpp
  ${ZENDRILL_SRC}/ui/draw/working.cpp
  # speech
  ${ZENDRILL_SRC}/speech/speech.cpp
  # storage
  ${ZENDRILL_SRC}/storage/files/atomicfile.cpp
  ${ZENDRILL_SRC}/storage/files/filestep.cpp
  ${ZENDRILL_SRC}/storage/files/readfile.cpp
  ${ZENDRILL_SRC}/storage/nouns/nounfile.cpp
  ${ZENDRILL_SRC}/storage/nouns/nounlist.cpp
  ${ZENDRILL_SRC}/storage/nouns/listcheck.cpp
  ${ZENDRILL_SRC}/storage/sessions/sessionfile.cpp
  ${ZENDRILL_SRC}/storage/sessions/sessionlock.cpp
  ${ZENDRILL_SRC}/storage/sessions/verifier.cpp
  ${ZENDRILL_SRC}/storage/settings/settings.cpp
  # model
  ${ZENDRILL_SRC}/model/state/state.cpp
  ${ZENDRILL_SRC}/model/drill/forms.cpp
  ${ZENDRILL_SRC}/model/drill/order.cpp
  ${ZENDRILL_SRC}/model/patterns/patterns.cpp
  ${ZENDRILL_SRC}/model/review/review.cpp
  ${ZENDRILL_SRC}/model/schedule/fsrs.cpp
  ${ZENDRILL_SRC}/model/schedule/schedule.cpp
  ${ZENDRILL_SRC}/model/graphs/graphs.cpp
  # the platform door: what every backend shares
  ${ZENDRILL_SRC}/platform/keyboard.cpp
  ${ZENDRILL_SRC}/platform/mouse.cpp
  ${ZENDRILL_SRC}/platform/pacing.cpp
  ${ZENDRILL_SRC}/platform/raster.cpp
  ${ZENDRILL_SRC}/platform/runtime.cpp
  ${ZENDRILL_SRC}/platform/signals.cpp
  # the character set
  ${ZENDRILL_CHARSET_SOURCES})

# The three backends, each with the programs that use it.
set(ZENDRILL_SDL_SOURCES
  ${ZENDRILL_SRC}/platform/sdl/sdlvideo.cpp
  ${ZENDRILL_SRC}/platform/sdl/sdlpresent.cpp
  ${ZENDRILL_SRC}/platform/sdl/sdlkeys.cpp
  ${ZENDRILL_SRC}/platform/sdl/sdlx11.cpp
  ${ZENDRILL_SRC}/platform/sdl/sdlaudio.cpp
  ${ZENDRILL_SRC}/platform/sdl/espeak.cpp)
set(ZENDRILL_HEADLESS_SOURCES
  ${ZENDRILL_SRC}/platform/headless/headless.cpp
  ${ZENDRILL_SRC}/platform/headless/voice.cpp)
set(ZENDRILL_WEB_SOURCES
  ${ZENDRILL_SRC}/platform/web/webvideo.cpp
  ${ZENDRILL_SRC}/platform/web/webkeys.cpp
  ${ZENDRILL_SRC}/platform/web/webvoice.cpp
  ${ZENDRILL_SRC}/platform/web/webfolder.cpp)
set(ZENDRILL_DESKTOP_MAIN ${ZENDRILL_SRC}/program/main.cpp)
set(ZENDRILL_WEB_MAIN ${ZENDRILL_SRC}/program/webmain.cpp)

# The PNG writer, for the tools and the tests (the web build has no image files to write).
set(ZENDRILL_PNG_SOURCES ${ZENDRILL_SRC}/storage/files/pngfile.cpp)
# The atomic writer alone, for the host tool that makes the core's picture source.
set(ZENDRILL_WRITER_SOURCES ${ZENDRILL_SRC}/storage/files/atomicfile.cpp
  ${ZENDRILL_SRC}/storage/files/filestep.cpp)

# The class report's figures and pages, and the word-list import and export.
set(ZENDRILL_REPORT_SOURCES ${ZENDRILL_SRC}/report/report.cpp)
set(ZENDRILL_WORDLISTS_SOURCES
  ${ZENDRILL_SRC}/tools/wordlists/csv.cpp
  ${ZENDRILL_SRC}/tools/wordlists/dictionary.cpp
  ${ZENDRILL_SRC}/tools/wordlists/html.cpp
  ${ZENDRILL_SRC}/tools/wordlists/kvtml.cpp
  ${ZENDRILL_SRC}/tools/wordlists/wordbuild.cpp
  ${ZENDRILL_SRC}/tools/wordlists/wordfiles.cpp
  ${ZENDRILL_SRC}/tools/wordlists/wordlists.cpp)

# The gender patterns measured in a dictionary, for zendrill-nouns patterns.
set(ZENDRILL_PATTERNS_SOURCES ${ZENDRILL_SRC}/tools/patterns/measure.cpp)
