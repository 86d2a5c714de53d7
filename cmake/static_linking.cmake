# A static build (TOLVAREK_STATIC) links the program with no shared library at all, the C and C++
# libraries included, so that the one file runs on any Linux distribution and release for its
# processor. A hardened build makes it a static position-independent executable where the C
# library has the start file for one (rcrt1.o: Debian has it for x86-64 and arm64, not armhf),
# and a plain static one elsewhere; cmake/hardening.cmake sets the other flags as for any build.
# The tests and the tools beside the program stay dynamic: the test binary would bring in
# GoogleTest's name look-ups, which a static C library can only make with its shared libraries.
# TOLVAREK_LINKAGE says how the program is linked: dynamic, static-pie or static.
if(NOT TOLVAREK_STATIC)
  set(TOLVAREK_LINKAGE dynamic)
  return()
endif()
if(WIN32 OR TOLVAREK_SANITIZE OR TOLVAREK_THREAD_SANITIZE OR TOLVAREK_FUZZ)
  message(FATAL_ERROR "TOLVAREK_STATIC is for Linux builds without sanitizers or fuzzers")
endif()

if(TOLVAREK_HARDENED)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("int main() { return 0; }" TOLVAREK_HAVE_STATIC_PIE)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
if(TOLVAREK_HAVE_STATIC_PIE)
  set(TOLVAREK_LINKAGE static-pie)
else()
  set(TOLVAREK_LINKAGE static)
endif()
