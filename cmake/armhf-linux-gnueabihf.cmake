# Cross-build for the board: 32-bit ARM with hardware floating point
# (Debian's armhf), with Debian's cross compilers (crossbuild-essential-armhf)
# and the armhf libraries of a multiarch install (e.g. qt6-base-dev:armhf).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries, headers and CMake packages of the target only: the cross C
# library's folder and the multiarch folders (/usr/lib/arm-linux-gnueabihf,
# the architecture-independent /usr/include and /usr/share). Programs that
# run during the build (Qt's moc) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build machine's own multiarch folders are never searched, whatever
# points there (a package's hints, a cache entry).
file(GLOB zkOtherArchDirs LIST_DIRECTORIES true /usr/lib/*-linux-gnu* /lib/*-linux-gnu*)
list(FILTER zkOtherArchDirs EXCLUDE REGEX "/arm-linux-gnueabihf$")
foreach(d IN LISTS zkOtherArchDirs)
    if(IS_DIRECTORY "${d}")
        list(APPEND CMAKE_IGNORE_PATH "${d}")
    endif()
endforeach()
unset(zkOtherArchDirs)

# pkg-config (FindLibXml2 and Qt's own dependencies ask it) reads the
# target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Where qemu-user is there, a target program can be run for a test. Its
# loader and C library must be one pair: the multiarch ones (libc6:armhf,
# which Qt for armhf brings) when they are there, with the libraries of
# /usr/lib/arm-linux-gnueabihf; else the cross compiler's own copy.
find_program(ZK_QEMU_ARM qemu-arm)
if(ZK_QEMU_ARM)
    if(EXISTS /lib/ld-linux-armhf.so.3 AND EXISTS /lib/arm-linux-gnueabihf/libc.so.6)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ZK_QEMU_ARM} -L /)
    else()
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ZK_QEMU_ARM} -L /usr/arm-linux-gnueabihf)
    endif()
endif()

# The notes on the ABI change of GCC 7.1 for some arguments concern code
# mixed with objects of older compilers, which the board has none of. In a
# unity build every source file counts as a header for gcc's warning about
# types of file-local names in classes, which then warns about nothing.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi -Wno-subobject-linkage")

set(ZK_DEB_ARCH armhf CACHE STRING "Debian architecture of the package")
