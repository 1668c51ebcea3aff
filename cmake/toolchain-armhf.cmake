# Cross build for the reader's CPU: 32-bit ARM Linux with hard float
# (Debian's armhf), using Debian's arm-linux-gnueabihf compilers and the
# :armhf packages of the libraries, which live beside the build machine's
# own in /usr/lib/arm-linux-gnueabihf.
#
#   cmake -S . -B build/device -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
#
# Programs of the target run on the build machine under qemu-arm, which
# CTest uses as the emulator.  Build-time tools (the picture converters) are
# built for the build machine by a separate native build, so making the
# pictures needs no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(VORLIX_TARGET_TRIPLET arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${VORLIX_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VORLIX_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VORLIX_TARGET_TRIPLET})

# Libraries, headers and CMake packages only of the target; programs found
# while configuring (pkg-config, the emulator) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${VORLIX_TARGET_TRIPLET} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files and never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VORLIX_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The target programs run under user-mode qemu.  The armhf C library that
# the :armhf packages bring sits in /lib/arm-linux-gnueabihf with its loader
# at /lib/ld-linux-armhf.so.3, where qemu finds it without a prefix.
find_program(VORLIX_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLIX_QEMU_ARM})
