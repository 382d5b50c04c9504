# What `cmake --install` puts beside the trainer and zendrill-nouns (installed by their own
# fragments): the desktop entry and its icon, drawn from the LESSON picture by mkicon. The
# install test puts a tree into a scratch prefix, moves it, and starts the moved trainer.
add_executable(mkicon ${CMAKE_SOURCE_DIR}/src/tools/mkicon.cpp)
target_link_libraries(mkicon PRIVATE zendrill_png)

# The books of button3 without the label (rows 0..47): pixel for pixel at 64 and doubled at 128,
# and reduced for the 48x48 icon every desktop looks for first.
set(icon_sizes 48 64 128)
set(icon_files "")
foreach(size ${icon_sizes})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}/zendrill.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND mkicon button3 48 ${size} ${icon}
    DEPENDS mkicon
    COMMENT "Drawing the ${size}x${size} desktop icon"
    VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktopicon ALL DEPENDS ${icon_files})

install(FILES ${CMAKE_SOURCE_DIR}/share/zendrill.desktop DESTINATION share/applications)

add_test(NAME install.moved_tree
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
# xvfb-run -a picks a free display racily: one Xvfb test at a time.
set_tests_properties(install.moved_tree PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
