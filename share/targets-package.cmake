# The Debian package and what a software centre and `man` read: the AppStream file, the
# manual pages, the copyright file and the changelog. `make deb` configures build-deb with
# the prefix /usr and runs CPack's DEB generator there; tests/package_test.sh checks it.

# The date of the release whose version project() gives.
set(ZENDRILL_RELEASE_DATE 2026-12-22)
set(ZENDRILL_APPID org.zendrill.zendrill)

configure_file(${CMAKE_SOURCE_DIR}/share/metainfo/${ZENDRILL_APPID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/share/metainfo/${ZENDRILL_APPID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/share/metainfo/${ZENDRILL_APPID}.metainfo.xml
  DESTINATION share/metainfo)

# Manual pages from their scdoc sources, installed compressed. Their console-message lists are
# the README's tables, filled in by mkpage.awk, so the two never differ. gzip -n keeps the build
# reproducible (no name or time stamp in the file).
find_program(SCDOC scdoc)
find_program(GZIP gzip)
file(GLOB manual_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/man/*.scd)
set(manual_pages "")
if(SCDOC AND GZIP)
  foreach(src ${manual_sources})
    get_filename_component(page ${src} NAME_WLE)        # zendrill.6
    string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
    set(out ${CMAKE_BINARY_DIR}/man/${page})
    add_custom_command(OUTPUT ${out}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND sh -c "awk -f \"${CMAKE_SOURCE_DIR}/share/man/mkpage.awk\" \"${CMAKE_SOURCE_DIR}/README.md\" \"${src}\" > \"${out}.scd\" && \"${SCDOC}\" < \"${out}.scd\" > \"${out}\" && \"${GZIP}\" -9nkf \"${out}\""
      DEPENDS ${src} ${CMAKE_SOURCE_DIR}/share/man/mkpage.awk ${CMAKE_SOURCE_DIR}/README.md
      COMMENT "Writing the manual page ${page}"
      VERBATIM)
    list(APPEND manual_pages ${out}.gz)
    install(FILES ${out}.gz DESTINATION share/man/man${section})
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${manual_pages})
else()
  message(STATUS "scdoc or gzip not found: the manual pages are not built (package scdoc)")
endif()

# Debian wants the copyright file and a compressed changelog in the package's doc folder.
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "gzip -9nc \"${CMAKE_SOURCE_DIR}/share/changelog\" > \"${changelog}\""
  DEPENDS ${CMAKE_SOURCE_DIR}/share/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} ${CMAKE_SOURCE_DIR}/share/copyright DESTINATION share/doc/zendrill)

# ---- Checks of the installed files (skipped, with a line saying why, without the tools) ----
add_test(NAME package.files
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/package_files_test.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/share/zendrill.desktop
    ${CMAKE_BINARY_DIR}/share/metainfo/${ZENDRILL_APPID}.metainfo.xml
    ${PROJECT_VERSION})
set_tests_properties(package.files PROPERTIES SKIP_RETURN_CODE 77)

# ---- The package ------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zendrill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Zendrill developers <developers@zendrill.org>")
set(CPACK_PACKAGE_VENDOR "The Zendrill developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for German nouns: articles, plurals, datives")
# CPack puts the summary first and indents every line of this text itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Zendrill drills German nouns by mouse and keyboard: the articles der, die
and das with their accusative and dative forms, translations from German to
English and back, plurals and plural datives, over a range of lessons, in
three question formats (True or False, Multiple choice, Fill in the blank).

Every answer goes into a learning history per word, kept in
password-protected session files and shown as graphs per lesson. Teachers
prepare their own word lists with zendrill-nouns.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zendrill.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zendrill-nouns import takes missing plurals and genders from the de-en dictionary.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS trans-de-en)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
