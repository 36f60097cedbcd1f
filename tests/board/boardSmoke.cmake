# The board build's smoke run (test_boardSmoke): the armhf stand-in engine
# and zk47app started under the emulator inside the test namespaces, the
# panel looked at over VNC. Included by tests/CMakeLists.txt in a
# cross-build of the app, after the board's testsupport library.

include(${PROJECT_SOURCE_DIR}/cmake/zkEmulated.cmake)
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
