# The tests of a Windows build. The unit suite runs under Wine (Debian package wine64) when the
# build is made on Linux; the program is compared, byte for byte, with a Linux build of the same
# sources on the sample board and the trap paths a real board can show.

# Tests that start the program as a Linux process (through child processes, pseudo-terminals or
# tmux) belong to the Linux builds.
function(tolvarek_leave_out_linux_process_tests sources)
  set(kept)
  foreach(source IN LISTS ${sources})
    if(source MATCHES "/tests/support/(child_process|pseudo_terminal)\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} linuxProcesses
         REGEX "#include \"support/(child_process|pseudo_terminal|tmux)\\.h\"")
    if(NOT linuxProcesses)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${sources} ${kept} PARENT_SCOPE)
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

find_program(TOLVAREK_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(TOLVAREK_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
if(NOT TOLVAREK_WINE OR NOT TOLVAREK_WINESERVER)
  message(WARNING "No Wine (Debian package wine64): the Windows tests are left out")
  add_test(NAME Wine.Missing COMMAND ${CMAKE_COMMAND} -E echo "SKIP: install wine64 to run the Windows tests")
  set_tests_properties(Wine.Missing PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP:")
  set(TOLVAREK_CANNOT_RUN_TESTS ON)
  return()
endif()

# A Wine prefix of the build's own, made once; no Mono or Gecko is installed into it.
set(TOLVAREK_WINE_ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=)
# env runs Wine in its own place, so that Ctrl-C in a terminal reaches the program under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR env ${TOLVAREK_WINE_ENVIRONMENT} ${TOLVAREK_WINE})

# One wineserver for the whole suite: without it every start of a program under Wine waits for
# a new server, which then lingers after it.
set(wineServer ${CMAKE_CURRENT_LIST_DIR}/wine_server.sh ${TOLVAREK_WINE} ${TOLVAREK_WINESERVER})
add_test(NAME Wine.ServerStarts COMMAND ${wineServer} start)
add_test(NAME Wine.ServerStops COMMAND ${wineServer} stop)
set_tests_properties(Wine.ServerStarts Wine.ServerStops PROPERTIES
                     ENVIRONMENT "${TOLVAREK_WINE_ENVIRONMENT}" TIMEOUT 120)
set_tests_properties(Wine.ServerStarts PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(Wine.ServerStops PROPERTIES FIXTURES_CLEANUP wine)
set(TOLVAREK_TEST_PROPERTIES FIXTURES_REQUIRED wine)

# The Linux program of the same sources, built with the machine's own compiler, to compare with.
include(ExternalProject)
ExternalProject_Add(linux_tolvarek
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/linux
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DTOLVAREK_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tolvarek
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

add_executable(hold_file_open tests/win32/hold_file_open.cpp)
target_compile_options(hold_file_open PRIVATE ${TOLVAREK_WARNINGS})

add_test(NAME Windows.SameAsLinuxOnTheSampleBoardAndItsTraps
         COMMAND tests/win32/compare_with_linux.sh ${CMAKE_BINARY_DIR}/linux/tolvarek
                 $<TARGET_FILE:tolvarek> $<TARGET_FILE:hold_file_open>
                 ${CMAKE_CROSSCOMPILING_EMULATOR}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Windows.SameAsLinuxOnTheSampleBoardAndItsTraps PROPERTIES
                     FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 600)

add_test(NAME Windows.ConsoleTestsInATerminal
         COMMAND tests/win32/console_in_terminal.sh $<TARGET_FILE:tolvarek_tests>
                 $<TARGET_FILE:tolvarek> ${CMAKE_CROSSCOMPILING_EMULATOR}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Windows.ConsoleTestsInATerminal PROPERTIES
                     FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 300)
