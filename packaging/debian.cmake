# The Debian package that CPack makes (cpack -G DEB) of what packaging/packaging.cmake installs,
# and its tests. Its dependencies are read from the program by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "the TOLVAREK developers")
set(CPACK_PACKAGE_CONTACT "TOLVAREK developers <tolvarek@example.org>")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "TOLVAREK tallies the caller log of a Wendmore bulletin-board system by keyword\n"
    "(calls, uploads, downloads, comments, pages, bulletins read, messages, doors,\n"
    "local log-ons), shows the counts on an 80x25 text console, and publishes them\n"
    "to the board's callers as an ANSI colour bulletin (.CLR) and a plain one\n"
    "(.BBS). It then moves the log into CALLBACK.LOG and stores today's date as the\n"
    "start of the next report. Meant to run every night from cron or a systemd\n"
    "timer in the board's directory, beside a DOS emulator.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TOLVAREK_DEBIAN_ARCHITECTURE})
include(CPack)

if(TOLVAREK_TESTS)
  set(TOLVAREK_PACKAGE_TEST_DIR ${CMAKE_CURRENT_BINARY_DIR}/package-test)
  add_test(NAME Package.Builds
           COMMAND tests/package_build.sh ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_CURRENT_BINARY_DIR}/CPackConfig.cmake ${TOLVAREK_PACKAGE_TEST_DIR}
                   ${TOLVAREK_DEBIAN_ARCHITECTURE}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Package.HoldsProgramManualPageAndFields
           COMMAND tests/package_contents_test.sh ${TOLVAREK_PACKAGE_TEST_DIR} ${PROJECT_VERSION}
                   ${TOLVAREK_DEBIAN_ARCHITECTURE}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Package.PassesLintian
           COMMAND tests/lintian_test.sh ${TOLVAREK_PACKAGE_TEST_DIR} ${PROJECT_VERSION}
                   ${TOLVAREK_DEBIAN_ARCHITECTURE}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  # Both an install and CPack write install_manifest.txt into the build tree.
  set_tests_properties(Package.Builds PROPERTIES RESOURCE_LOCK build_tree_install
                       FIXTURES_SETUP debian_package)
  set_tests_properties(Package.HoldsProgramManualPageAndFields Package.PassesLintian
                       PROPERTIES FIXTURES_REQUIRED debian_package)
  set_tests_properties(Package.Builds Package.HoldsProgramManualPageAndFields Package.PassesLintian
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
