# What every cross build with one of Debian's cross compilers shares. The toolchain file of a
# target sets CMAKE_SYSTEM_PROCESSOR, TOLVAREK_CROSS_TRIPLET (the GNU triplet of the compiler
# package and of the multiarch folders), TOLVAREK_DEBIAN_ARCHITECTURE and TOLVAREK_QEMU, then
# includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${TOLVAREK_CROSS_TRIPLET}-g++)

# The target's libraries are those of the cross compiler and, for the few the tests use
# (libvterm), Debian's multiarch packages of the target; pkg-config looks only at those.
set(ENV{PKG_CONFIG_LIBDIR}
    /usr/lib/${TOLVAREK_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# The tests, and the tests that start the program, run the target's binaries through qemu-user
# with the cross compiler's loader and C library. The loader would otherwise take the C library
# from the host's cache of libraries, which lists the multiarch one once that is installed: a
# C library of another build than the loader's, with which threads never start.
# A library that a host tool preloads (faketime) is meant for the emulator, which carries out
# the target's system calls, not for the target's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVAREK_QEMU} -L /usr/${TOLVAREK_CROSS_TRIPLET}
    -E LD_LIBRARY_PATH=/usr/${TOLVAREK_CROSS_TRIPLET}/lib -U LD_PRELOAD)
# A library preloaded into the program itself is given to it with this option of the emulator.
set(TOLVAREK_EMULATOR_ENVIRONMENT_OPTION -E)
