# What the board holds: the programs in <prefix>/bin (/qmx/bin by default,
# where the utility object starts execHost from) and the colour theme of
# each model in <prefix>/lib/ui/<model>/guicolors.txt, which carries the
# built-in colours until the installation edits it.

install(TARGETS execHost RUNTIME DESTINATION bin COMPONENT runtime)

if(ZK_BUILD_APP)
    install(TARGETS zk47app RUNTIME DESTINATION bin COMPONENT runtime)

    # The theme file is made from the table of built-in colours, so that the
    # two never differ.
    file(STRINGS ${PROJECT_SOURCE_DIR}/core/guiColors.cpp colorRows
        REGEX "^ *\\{\"[A-Za-z.]+\", &GuiColors::[A-Za-z]+, 0x[0-9a-fA-F]+\\},")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/core/guiColors.cpp)
    # A key that the table gives twice sets two members whose built-in
    # colours differ: no line can keep both, so the file leaves it out.
    set(themeText "")
    set(keys "")
    set(colours "")
    foreach(row IN LISTS colorRows)
        string(REGEX MATCH "\"([A-Za-z.]+)\", &GuiColors::[A-Za-z]+, 0x([0-9a-fA-F]+)" _ "${row}")
        list(APPEND keys "${CMAKE_MATCH_1}")
        list(APPEND colours "${CMAKE_MATCH_2}")
    endforeach()
    foreach(key colour IN ZIP_LISTS keys colours)
        set(count 0)
        foreach(other IN LISTS keys)
            if(other STREQUAL key)
                math(EXPR count "${count} + 1")
            endif()
        endforeach()
        if(count GREATER 1)
            continue()
        endif()
        math(EXPR rgb "0x${colour}")
        math(EXPR r "(${rgb} >> 16) & 255")
        math(EXPR g "(${rgb} >> 8) & 255")
        math(EXPR b "${rgb} & 255")
        string(APPEND themeText "color ${key} ${r},${g},${b}\n")
    endforeach()
    if(NOT themeText)
        message(FATAL_ERROR "no colour found in core/guiColors.cpp for the theme files")
    endif()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/theme/guicolors.txt CONTENT "${themeText}")
    foreach(model zk47 zk58 tn64)
        install(FILES ${PROJECT_BINARY_DIR}/theme/guicolors.txt
            DESTINATION lib/ui/${model} COMPONENT runtime)
    endforeach()
    # Pictures that come with the product are looked up here.
    install(DIRECTORY DESTINATION img COMPONENT runtime)
endif()
