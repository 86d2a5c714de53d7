# Optimised builds are hardened the way Debian builds its own packages (dpkg-buildflags with
# hardening=+all): a position-independent executable, stack protector, fortified C library
# calls, format checks, and a read-only relocation table resolved at start (full RELRO).
# The sanitizer and fuzzing builds are left as they are: their instrumentation does these
# checks its own way, and _FORTIFY_SOURCE would hide calls from AddressSanitizer.
if(TOLVAREK_SANITIZE OR TOLVAREK_FUZZ
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(TOLVAREK_HARDENED OFF)
  return()
endif()
set(TOLVAREK_HARDENED ON)

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Some compilers define _FORTIFY_SOURCE themselves; it is set here whatever they do.
add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
add_link_options(LINKER:-z,relro LINKER:-z,now)
