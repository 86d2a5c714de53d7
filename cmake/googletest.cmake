# GoogleTest for the test binary; without it the build leaves the tests out and builds the
# program. Debian's libgtest-dev is built for the machine it is installed on, so a cross build
# compiles GoogleTest from Debian's source package with the cross compiler.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(NOTICE "GoogleTest is not installed (Debian package libgtest-dev): the build leaves "
                   "out the unit and end-to-end tests, and builds the program.")
  endif()
  return()
endif()
set(TOLVAREK_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the cross compiler for a cross build's tests")
if(NOT EXISTS ${TOLVAREK_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(NOTICE "No GoogleTest sources in ${TOLVAREK_GOOGLETEST_SOURCE_DIR} (Debian package "
                 "googletest): the build leaves out the unit and end-to-end tests, and builds the "
                 "program.")
  set(GTest_FOUND FALSE)
  return()
endif()
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)  # neither cmake --install nor the package takes GoogleTest along
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)  # link-time optimisation as for the rest
add_subdirectory(${TOLVAREK_GOOGLETEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
set(GTest_FOUND TRUE)
if(WIN32)
  # GoogleTest marks its interface as visible, which MinGW-w64 ignores with a warning for every
  # mark, again at the link of the tests when they are linked with link-time optimisation.
  foreach(target gtest gtest_main)
    target_compile_options(${target} PRIVATE -Wno-attributes)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  endforeach()
endif()
