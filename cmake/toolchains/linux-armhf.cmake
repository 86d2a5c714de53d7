# 32-bit ARM with hardware floating point, Debian's armhf (ARMv7 and later: a Raspberry Pi 2 or
# later running a 32-bit system): Debian package g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TOLVAREK_CROSS_TRIPLET arm-linux-gnueabihf)
set(TOLVAREK_DEBIAN_ARCHITECTURE armhf)
set(TOLVAREK_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
