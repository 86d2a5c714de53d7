# GoogleTest for the test binary. Debian's libgtest-dev is built for the machine it is installed
# on, so a cross build compiles GoogleTest from Debian's source package with the cross compiler.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()
set(TOLVAREK_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the cross compiler for a cross build's tests")
if(NOT EXISTS ${TOLVAREK_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${TOLVAREK_GOOGLETEST_SOURCE_DIR} "
                      "(Debian package googletest)")
endif()
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)  # neither cmake --install nor the package takes GoogleTest along
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)  # link-time optimisation as for the rest
add_subdirectory(${TOLVAREK_GOOGLETEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
