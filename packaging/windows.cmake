# The ZIP archive for Windows that CPack makes (cpack -G ZIP): one folder, to be put on PATH,
# holding tolvarek.exe, which needs no DLL beside it, the manual as text (tolvarek.txt, which
# --help names), the README and the licence. The version is the one of project(), as for the
# Debian package.

# The manual page rendered by groff as plain text with CR LF line ends, the same bytes on every
# build (packaging/manual_text.cmake).
find_program(TOLVAREK_GROFF groff)
if(NOT TOLVAREK_GROFF)
  message(FATAL_ERROR "The Windows build renders the manual for its ZIP with groff: "
                      "install the Debian package groff-base")
endif()
set(TOLVAREK_MANUAL_TEXT ${CMAKE_CURRENT_BINARY_DIR}/doc/tolvarek.txt)
add_custom_command(
  OUTPUT ${TOLVAREK_MANUAL_TEXT}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${TOLVAREK_GROFF} -DPAGE=${TOLVAREK_MANUAL_PAGE}
          -DTEXT=${TOLVAREK_MANUAL_TEXT} -P ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
  DEPENDS ${TOLVAREK_MANUAL_PAGE} ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
  COMMENT "Rendering the manual as tolvarek.txt"
  VERBATIM)
add_custom_target(tolvarek_manual_text ALL DEPENDS ${TOLVAREK_MANUAL_TEXT})

install(TARGETS tolvarek RUNTIME DESTINATION .)
install(FILES README.md LICENSE ${TOLVAREK_MANUAL_TEXT} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_VENDOR "the TOLVAREK developers")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(TOLVAREK_TESTS AND NOT TOLVAREK_CANNOT_RUN_TESTS)
  add_test(NAME Package.ZipHoldsTheProgramThatRunsAlone
           COMMAND tests/win32/zip_package_test.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_CURRENT_BINARY_DIR}/CPackConfig.cmake
                   ${CMAKE_CURRENT_BINARY_DIR}/zip-package-test ${PROJECT_VERSION} ${CMAKE_OBJDUMP}
                   ${CMAKE_CROSSCOMPILING_EMULATOR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(Package.ZipHoldsTheProgramThatRunsAlone PROPERTIES
                       FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
