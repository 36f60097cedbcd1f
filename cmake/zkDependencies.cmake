# Libraries of the build, each found with a message that says which Debian
# package brings it when it is missing.

# libcrypt (libxcrypt): the service password's yescrypt record.
find_path(CRYPT_INCLUDE_DIR crypt.h)
find_library(CRYPT_LIBRARY crypt)
if(ZK_BUILD_APP)
    if(NOT CRYPT_INCLUDE_DIR OR NOT CRYPT_LIBRARY)
        message(FATAL_ERROR "libcrypt not found: install libcrypt-dev (Debian), "
            "or set CRYPT_INCLUDE_DIR and CRYPT_LIBRARY")
    endif()
    add_library(zk::crypt UNKNOWN IMPORTED)
    set_target_properties(zk::crypt PROPERTIES IMPORTED_LOCATION "${CRYPT_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${CRYPT_INCLUDE_DIR}")

    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
    qt_standard_project_setup()

    find_package(LibXml2 REQUIRED)

    # ftplib (release 3.1 interface or later): the software update's FTP.
    find_path(FTP_INCLUDE_DIR ftplib.h)
    # Debian ships no armhf development link (libftp-dev is not multiarch):
    # the versioned library of libftp4:armhf serves a cross-build.
    find_library(FTP_LIBRARY NAMES ftp libftp.so.4)
    if(NOT FTP_INCLUDE_DIR OR NOT FTP_LIBRARY)
        message(FATAL_ERROR "ftplib not found: install libftp-dev (Debian), "
            "or set FTP_INCLUDE_DIR and FTP_LIBRARY")
    endif()
    add_library(zk::ftplib UNKNOWN IMPORTED)
    set_target_properties(zk::ftplib PROPERTIES IMPORTED_LOCATION "${FTP_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${FTP_INCLUDE_DIR}")
endif()
