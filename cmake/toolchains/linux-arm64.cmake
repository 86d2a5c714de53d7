# 64-bit ARM (Raspberry Pi 3, 4 and 5 with a 64-bit system): Debian package g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOLVAREK_CROSS_TRIPLET aarch64-linux-gnu)
set(TOLVAREK_DEBIAN_ARCHITECTURE arm64)
set(TOLVAREK_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
