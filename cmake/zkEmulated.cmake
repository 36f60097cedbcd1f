# Programs of a cross-build run under the emulator (CMAKE_CROSSCOMPILING_EMULATOR,
# qemu-user for the board's armhf build). Without binfmt_misc a target
# program cannot be exec'd directly: zk_emulated_launcher() writes
# <target>Emulated beside the build's CMake files, a script that runs the
# target under the emulator with the arguments it gets, and names it in
# `out`; without an emulator `out` is the target's own file.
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
