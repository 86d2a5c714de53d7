# IBM Z, 64-bit and big-endian: no board runs there, but it shows that the portable code assumes
# no byte order. Debian package g++-s390x-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TOLVAREK_CROSS_TRIPLET s390x-linux-gnu)
set(TOLVAREK_DEBIAN_ARCHITECTURE s390x)
set(TOLVAREK_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
