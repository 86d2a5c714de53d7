# Optimised builds are hardened the way Debian builds its own packages (dpkg-buildflags with
# hardening=+all): stack protector, fortified C library calls, format checks; on ELF systems a
# position-independent executable and a read-only relocation table resolved at start (full
# RELRO), on Windows the image's address randomised (with high entropy) and its data never
# executed, which the linker's defaults already give and are asked for here all the same.
# The sanitizer and fuzzing builds are left as they are: their instrumentation does these
# checks its own way, and _FORTIFY_SOURCE would hide calls from AddressSanitizer.
if(TOLVAREK_SANITIZE OR TOLVAREK_FUZZ
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(TOLVAREK_HARDENED OFF)
  return()
endif()
set(TOLVAREK_HARDENED ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Some compilers define _FORTIFY_SOURCE themselves; it is set here whatever they do.
add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
if(WIN32)
  # MinGW-w64 has the stack protector's and the fortified calls' checks in libssp.
  add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--high-entropy-va
                   LINKER:--nxcompat)
else()
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
