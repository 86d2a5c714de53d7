# Installing TOLVAREK like any other Unix tool, and the Debian package that CPack makes of it
# (packaging/debian.cmake) or, for a static build, its archive (packaging/static_archive.cmake).
# The version is the one of project(); --version, the manual page and the packages all take it
# from there. The shell tests of these, of the examples the README gives and of a build without
# GoogleTest are registered here too. Windows has packaging/windows.cmake instead.

configure_file(doc/tolvarek.1.in ${CMAKE_CURRENT_BINARY_DIR}/doc/tolvarek.1 @ONLY)
set(TOLVAREK_MANUAL_PAGE ${CMAKE_CURRENT_BINARY_DIR}/doc/tolvarek.1)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
  return()
endif()

include(GNUInstallDirs)

set(TOLVAREK_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog is written by hand, so its newest entry has to name the version being built.
file(STRINGS ${TOLVAREK_PACKAGING_DIR}/changelog TOLVAREK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TOLVAREK_CHANGELOG_TOP MATCHES "^tolvarek \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${TOLVAREK_CHANGELOG_TOP}'; "
                      "add an entry for version ${PROJECT_VERSION} at its top")
endif()

# Debian wants manual pages and changelogs compressed, and reproducibly so: gzip -n keeps the
# name and time stamp out of the file.
find_program(TOLVAREK_GZIP gzip REQUIRED)
function(tolvarek_compressed_copy source compressedVariable)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${TOLVAREK_GZIP} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${compressedVariable} ${copy}.gz PARENT_SCOPE)
endfunction()
tolvarek_compressed_copy(${TOLVAREK_MANUAL_PAGE} TOLVAREK_MANUAL_PAGE_GZ)
tolvarek_compressed_copy(${TOLVAREK_PACKAGING_DIR}/changelog TOLVAREK_CHANGELOG_GZ)
add_custom_target(tolvarek_docs ALL DEPENDS ${TOLVAREK_MANUAL_PAGE_GZ} ${TOLVAREK_CHANGELOG_GZ})

install(TARGETS tolvarek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TOLVAREK_MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE ${TOLVAREK_PACKAGING_DIR}/copyright ${TOLVAREK_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A cross build's toolchain file names the Debian architecture it builds for.
if(NOT TOLVAREK_DEBIAN_ARCHITECTURE)
  find_program(TOLVAREK_DPKG dpkg)
  if(TOLVAREK_DPKG)
    execute_process(COMMAND ${TOLVAREK_DPKG} --print-architecture
                    OUTPUT_VARIABLE TOLVAREK_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()

# A static build is shipped as an archive that any Linux release can unpack, every other build
# as a Debian package.
if(TOLVAREK_STATIC)
  include(${TOLVAREK_PACKAGING_DIR}/static_archive.cmake)
else()
  include(${TOLVAREK_PACKAGING_DIR}/debian.cmake)
endif()

if(TOLVAREK_TESTS)
  add_test(NAME Install.IntoScratchDestdirAndRun
           COMMAND tests/install_test.sh ${CMAKE_COMMAND} ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_VERSION}
                   ${CMAKE_CROSSCOMPILING_EMULATOR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ManualPage.RendersWithoutWarnings
           COMMAND tests/manual_page_test.sh ${TOLVAREK_MANUAL_PAGE}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  # What the README gives the sysop to copy, and a build where GoogleTest is missing.
  add_test(NAME Readme.SettingsExampleRunsTheSampleBoard
           COMMAND tests/readme_settings_test.sh $<TARGET_FILE:tolvarek> ${CMAKE_CROSSCOMPILING_EMULATOR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Readme.SystemdUnitsPassVerifyAndRunTheBoard
           COMMAND tests/readme_systemd_test.sh $<TARGET_FILE:tolvarek> ${CMAKE_CROSSCOMPILING_EMULATOR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Readme.CrontabLineRunsInACleanShell
           COMMAND tests/readme_cron_test.sh $<TARGET_FILE:tolvarek> ${CMAKE_CROSSCOMPILING_EMULATOR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Readme.WindowsStepsStandInTheManual
           COMMAND tests/readme_windows_test.sh ${PROJECT_VERSION}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME Build.ConfiguresWithoutGoogleTest
           COMMAND tests/configure_without_googletest_test.sh ${CMAKE_COMMAND}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  # An install writes install_manifest.txt into the build tree, as CPack does.
  set_tests_properties(Install.IntoScratchDestdirAndRun PROPERTIES RESOURCE_LOCK build_tree_install)
  set_tests_properties(Install.IntoScratchDestdirAndRun ManualPage.RendersWithoutWarnings
                       Readme.SettingsExampleRunsTheSampleBoard
                       Readme.SystemdUnitsPassVerifyAndRunTheBoard Readme.CrontabLineRunsInACleanShell
                       Readme.WindowsStepsStandInTheManual Build.ConfiguresWithoutGoogleTest
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
