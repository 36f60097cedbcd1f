# Libraries of the build, each found with a message that says which Debian
# package brings it when it is missing. In a cross-build (the board's armhf)
# the package is named for the target (libxml2-dev:armhf), and every library
# found is checked to be one of the target's.

set(zkDebArchSuffix "")
set(zkForTarget "")
if(CMAKE_CROSSCOMPILING AND ZK_DEB_ARCH)
    set(zkDebArchSuffix ":${ZK_DEB_ARCH}")
    set(zkForTarget " for ${ZK_DEB_ARCH}")
endif()

# Stops the configure step: `what` is missing, `packages` bring it.
function(zk_missing what packages)
    message(FATAL_ERROR "${what}${zkForTarget} not found: install ${packages} (Debian)"
        "${ARGN}")
endfunction()

# libcrypt (libxcrypt): the service password's yescrypt record.
find_path(CRYPT_INCLUDE_DIR crypt.h)
find_library(CRYPT_LIBRARY crypt)
if(ZK_BUILD_APP)
    if(NOT CRYPT_INCLUDE_DIR OR NOT CRYPT_LIBRARY)
        zk_missing(libcrypt libcrypt-dev${zkDebArchSuffix}
            ", or set CRYPT_INCLUDE_DIR and CRYPT_LIBRARY")
    endif()
    add_library(zk::crypt UNKNOWN IMPORTED)
    set_target_properties(zk::crypt PROPERTIES IMPORTED_LOCATION "${CRYPT_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${CRYPT_INCLUDE_DIR}")

    find_package(Qt6 6.4 COMPONENTS Core Gui Widgets)
    if(NOT Qt6_FOUND)
        zk_missing("Qt 6 (6.4 or later)" "qt6-base-dev${zkDebArchSuffix} and qt6-base-dev-tools")
    endif()
    qt_standard_project_setup()

    find_package(LibXml2)
    if(NOT LibXml2_FOUND)
        zk_missing(libxml2 libxml2-dev${zkDebArchSuffix})
    endif()

    # ftplib (release 3.1 interface or later): the software update's FTP.
    find_path(FTP_INCLUDE_DIR ftplib.h)
    # Debian ships no armhf development link (libftp-dev is not multiarch):
    # the versioned library of libftp4:armhf serves a cross-build.
    find_library(FTP_LIBRARY NAMES ftp libftp.so.4)
    if(NOT FTP_INCLUDE_DIR OR NOT FTP_LIBRARY)
        if(zkDebArchSuffix)
            zk_missing(ftplib "libftp-dev and libftp4${zkDebArchSuffix}")
        else()
            zk_missing(ftplib libftp-dev ", or set FTP_INCLUDE_DIR and FTP_LIBRARY")
        endif()
    endif()
    add_library(zk::ftplib UNKNOWN IMPORTED)
    set_target_properties(zk::ftplib PROPERTIES IMPORTED_LOCATION "${FTP_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${FTP_INCLUDE_DIR}")
endif()

if(ZK_BUILD_TESTS)
    find_package(GTest)
    if(NOT GTest_FOUND)
        zk_missing(GoogleTest libgtest-dev${zkDebArchSuffix})
    endif()
endif()

# The file an imported target links, whatever configuration it names.
function(zk_imported_file target out)
    set(file "")
    foreach(prop IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO
            IMPORTED_LOCATION_NONE IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION_DEBUG)
        get_target_property(file ${target} ${prop})
        if(file)
            break()
        endif()
    endforeach()
    set(${out} "${file}" PARENT_SCOPE)
endfunction()

# In a cross-build: every library found is an ELF object of the target's
# machine (32-bit ARM for armhf), never the build machine's one that a
# search or pkg-config could hand over.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    set(zkChecked "")
    if(ZK_BUILD_APP)
        zk_imported_file(Qt6::Core qtCore)
        zk_imported_file(Qt6::Gui qtGui)
        zk_imported_file(Qt6::Widgets qtWidgets)
        list(APPEND zkChecked "libcrypt=${CRYPT_LIBRARY}" "ftplib=${FTP_LIBRARY}"
            "libxml2=${LIBXML2_LIBRARY}" "Qt6Core=${qtCore}" "Qt6Gui=${qtGui}"
            "Qt6Widgets=${qtWidgets}")
    endif()
    if(ZK_BUILD_TESTS)
        zk_imported_file(GTest::gtest gtestLib)
        list(APPEND zkChecked "GoogleTest=${gtestLib}")
    endif()
    set(zkFolders "")
    foreach(entry IN LISTS zkChecked)
        string(REGEX REPLACE "=.*" "" what "${entry}")
        string(REGEX REPLACE "^[^=]*=" "" lib "${entry}")
        if(NOT lib OR NOT EXISTS "${lib}")
            message(FATAL_ERROR "${what}: no library file found (\"${lib}\")")
        endif()
        # The target's binutils read it as 32-bit ARM (every member of an
        # archive).
        execute_process(COMMAND ${CMAKE_OBJDUMP} -f "${lib}" RESULT_VARIABLE bad
            OUTPUT_VARIABLE formats ERROR_VARIABLE formatErrors)
        string(REGEX MATCHALL "file format [^ \n]+" formats "${formats}")
        list(REMOVE_DUPLICATES formats)
        if(bad OR NOT formats STREQUAL "file format elf32-littlearm")
            message(FATAL_ERROR "${what}: ${lib} is not an armhf library (${formats}"
                "${formatErrors}): install the armhf package (see "
                "scripts/install-cross-deps.sh) and remove ${CMAKE_BINARY_DIR}/CMakeCache.txt")
        endif()
        get_filename_component(dir "${lib}" DIRECTORY)
        list(APPEND zkFolders "${dir}")
    endforeach()
    list(REMOVE_DUPLICATES zkFolders)
    list(JOIN zkFolders ", " zkFolders)
    if(zkChecked)
        message(STATUS "Every library found is armhf (from ${zkFolders})")
    endif()
endif()
