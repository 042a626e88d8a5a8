# Cross-building for 64-bit ARM Linux (today's handhelds) with Debian's cross compiler
# (crossbuild-essential-arm64), against libraries unpacked into a folder of their own:
# tools/handheld-build.sh fills that folder and uses this file. The rest is the 32-bit file's.
set(GALLERY_ARM_TRIPLET "aarch64-linux-gnu" CACHE STRING "Prefix of the cross compiler and multiarch folder")
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabi.cmake)
