# `cpack` in the build folder makes a Debian package of the install rules,
# for the machine the build is for (armhf in a cross-build), installing
# below /qmx and naming the Debian packages the programs need.
set(CPACK_PACKAGE_NAME zk47)
set(CPACK_PACKAGE_VENDOR "ZK47 team")
set(CPACK_PACKAGE_CONTACT "ZK47 team <zk47@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_CROSSCOMPILING AND ZK_DEB_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZK_DEB_ARCH})
endif()
# The libraries the programs link, as Debian 12 names them. (dpkg-shlibdeps
# would find them too, but only for the build machine's own architecture.)
set(zkDebDepends "libc6 (>= 2.34)" "libstdc++6 (>= 12)" "libgcc-s1")
if(ZK_BUILD_APP)
    list(APPEND zkDebDepends "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)"
        "libqt6widgets6 (>= 6.4)" "qt6-qpa-plugins" "libxml2 (>= 2.9)" "libftp4"
        "libcrypt1 (>= 1:4.4)")
    # What the panel draws with and the programs it starts by name
    # (core/platform/runtimeNeeds.list; scripts/check-needs.sh holds this
    # list against that one): its font, the update's signature check and
    # download, the network screens' route and ping, the USB stick's mount,
    # the engine's stop before a restore and the splash image's flash erase.
    list(APPEND zkDebDepends "ttf-bitstream-vera" "gpgv" "wget" "net-tools" "iputils-ping"
        "mount" "psmisc" "mtd-utils")
endif()
list(JOIN zkDebDepends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_STRIP_FILES ON)
include(CPack)
