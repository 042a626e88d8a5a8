# Cross-building for 32-bit ARM Linux with Debian's cross compiler (crossbuild-essential-armel:
# ARMv5TE, soft float, glibc), against libraries unpacked into a folder of their own that is
# never installed on this machine. tools/console-build.sh fills that folder and uses this file:
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
#     -DGALLERY_ARM_SYSROOT=/path/to/sysroot -DGALLERY_CONSOLE=ON
#
# The console's own toolchain plugs in here: set GALLERY_ARM_TRIPLET (or the two compilers
# below) to it and the sysroot to its libraries.
set(CMAKE_SYSTEM_NAME Linux)

set(GALLERY_ARM_TRIPLET "arm-linux-gnueabi" CACHE STRING "Prefix of the cross compiler and multiarch folder")
# 64-bit ARM (cmake/aarch64-linux-gnu.cmake, tools/handheld-build.sh) runs under qemu-aarch64.
if(GALLERY_ARM_TRIPLET MATCHES "^aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(GALLERY_QEMU qemu-aarch64)
  set(GALLERY_DEFAULT_CPU cortex-a53)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(GALLERY_QEMU qemu-arm)
  set(GALLERY_DEFAULT_CPU arm926)
endif()
# The sysroot reaches the compiler checks (try_compile) through the environment.
if(NOT GALLERY_ARM_SYSROOT)
  set(GALLERY_ARM_SYSROOT "$ENV{GALLERY_ARM_SYSROOT}")
endif()
if(NOT GALLERY_ARM_SYSROOT OR NOT IS_DIRECTORY "${GALLERY_ARM_SYSROOT}")
  message(FATAL_ERROR "GALLERY_ARM_SYSROOT must name the folder of the ARM libraries (tools/console-build.sh makes one)")
endif()
set(ENV{GALLERY_ARM_SYSROOT} "${GALLERY_ARM_SYSROOT}")

set(CMAKE_C_COMPILER ${GALLERY_ARM_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GALLERY_ARM_TRIPLET}-g++)

# Headers, libraries and packages come from the sysroot only; programs run at build time are
# the host's.
set(CMAKE_FIND_ROOT_PATH "${GALLERY_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${GALLERY_ARM_SYSROOT}/usr/lib/${GALLERY_ARM_TRIPLET}/pkgconfig:${GALLERY_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GALLERY_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# The C library and libstdc++ are the cross compiler's own; the linker finds what SDL's
# libraries need in turn (sound servers, X, codecs) in the sysroot.
set(GALLERY_ARM_LINK_PATHS "-Wl,-rpath-link,${GALLERY_ARM_SYSROOT}/lib/${GALLERY_ARM_TRIPLET}:${GALLERY_ARM_SYSROOT}/usr/lib/${GALLERY_ARM_TRIPLET}:${GALLERY_ARM_SYSROOT}/usr/lib/${GALLERY_ARM_TRIPLET}/pulseaudio")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${GALLERY_ARM_LINK_PATHS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${GALLERY_ARM_LINK_PATHS}")

# No folder of this machine is written into the programs as a run path: under qemu-user the
# sysroot is the root, where the ARM loader finds the libraries in their usual folders, and
# on the device they are where the system keeps them.
set(CMAKE_SKIP_BUILD_RPATH ON)

# ARM programs built here run under qemu-user with the sysroot as their root, on the CPU the
# build targets (arm926: ARMv5TE, Debian armel's baseline): CTest and the tests start them
# through it, so binfmt_misc is not needed.
set(GALLERY_QEMU_CPU "${GALLERY_DEFAULT_CPU}" CACHE STRING "CPU that qemu-user emulates for the ARM programs")
find_program(GALLERY_QEMU_ARM ${GALLERY_QEMU})
if(GALLERY_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GALLERY_QEMU_ARM};-cpu;${GALLERY_QEMU_CPU};-L;${GALLERY_ARM_SYSROOT}")
endif()
