# Cross-build for the board: 32-bit ARM with hardware floating point
# (Debian's armhf), with Debian's cross compilers (crossbuild-essential-armhf)
# and the armhf libraries of a multiarch install (e.g. qt6-base-dev:armhf).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries and headers of the target come from the multiarch folders;
# programs that run during the build (Qt's moc) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Where qemu-user is there, a target program can be run for a test.
find_program(ZK_QEMU_ARM qemu-arm)
if(ZK_QEMU_ARM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZK_QEMU_ARM} -L /usr/arm-linux-gnueabihf)
endif()

set(ZK_DEB_ARCH armhf CACHE STRING "Debian architecture of the package")
