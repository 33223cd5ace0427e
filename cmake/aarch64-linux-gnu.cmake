# Cross-builds for 64-bit ARM (the phones' architecture) with Debian's cross
# compiler and the :arm64 multiarch packages, on an amd64 machine:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# scripts/test-arm64.sh installs what this needs. Every test and every game run
# a test starts goes through qemu-user (CMAKE_CROSSCOMPILING_EMULATOR), since the
# kernel here has no binfmt entry that would start an arm64 program by itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BL_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${BL_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BL_TARGET_TRIPLET}-g++)
# Multiarch: the :arm64 libraries, their CMake configs and their pkg-config
# files live in /usr/lib/aarch64-linux-gnu, beside the amd64 ones; the headers
# in /usr/include are shared.
set(CMAKE_LIBRARY_ARCHITECTURE ${BL_TARGET_TRIPLET})
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${BL_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# No -L: the cross loader in /usr/aarch64-linux-gnu with the multiarch libc
# spins in pthread_create; qemu finds the multiarch loader by itself.
find_program(BL_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64)
if(BL_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BL_QEMU_AARCH64})
endif()
