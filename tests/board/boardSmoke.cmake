# The board build's smoke run (test_boardSmoke): the armhf stand-in engine
# and zk47app started under the emulator inside the test namespaces, the
# panel looked at over VNC. Included by tests/CMakeLists.txt in a
# cross-build of the app, after the board's testsupport library.

# Without binfmt_misc a target program cannot be exec'd directly: the test
# starts each through a script that runs the emulator.
function(zk_emulated_launcher target out)
    set(program "$<TARGET_FILE:${target}>")
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
        set(program "${CMAKE_CURRENT_BINARY_DIR}/${target}Emulated")
        file(GENERATE OUTPUT "${program}"
            CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:${target}> \"$@\"\n"
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                WORLD_READ WORLD_EXECUTE)
    endif()
    set(${out} "${program}" PARENT_SCOPE)
endfunction()

zk_emulated_launcher(zk47app panelProgram)
zk_emulated_launcher(zkMgrStandin standinProgram)

add_executable(test_boardSmoke board/test_boardSmoke.cpp
    support/standinEngine.cpp support/rfbClient.cpp support/pixelCount.cpp)
target_link_libraries(test_boardSmoke PRIVATE testsupport Qt6::Widgets)
target_compile_definitions(test_boardSmoke PRIVATE
    ZK47APP_PATH="${panelProgram}" STANDIN_PATH="${standinProgram}"
    ZK_GALLERY_DIR="${CMAKE_BINARY_DIR}/gallery"
    ZK_THEME_FILE="${CMAKE_BINARY_DIR}/theme/guicolors.txt")
add_dependencies(test_boardSmoke zk47app zkMgrStandin)
gtest_discover_tests(test_boardSmoke DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 900)
