# Writes the gallery's index page: every picture of GALLERY_DIR with its
# caption, grouped by screen.
#
#   cmake -DGALLERY_DIR=<build>/gallery -P galleryIndex.cmake
#
# A picture's group is the first word of its file name (up to "_" or "-");
# its caption is the text of <name>.txt beside it when there is one, else the
# rest of the file name.
cmake_minimum_required(VERSION 3.25)
if(NOT GALLERY_DIR)
    message(FATAL_ERROR "GALLERY_DIR not set")
endif()
file(MAKE_DIRECTORY "${GALLERY_DIR}")
file(GLOB pictures RELATIVE "${GALLERY_DIR}" "${GALLERY_DIR}/*.png")
list(SORT pictures CASE INSENSITIVE)

# Group titles by file-name prefix; a prefix not named here is its own title.
set(titles
    main "Main screen"
    startup "Start-up"
    screenManager "Top screens"
    setupShell "Setup shell"
    info "Info pages"
    monitor "Monitor pop-ups"
    formatselector "Format selector"
    fader "Fader panel"
    vubars "Level meters"
    chansel "Channel selector"
    kb "On-screen keyboard"
    overlay "Overlays"
    saver "Screen saver"
    rta "Real-time analyser"
    widgets "Widgets"
    zkInput "Knob arrows")

function(html_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(groups "")
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "\\.png$" "" name "${picture}")
    string(REGEX MATCH "^[^_-]+" prefix "${name}")
    string(LENGTH "${prefix}" skip)
    string(SUBSTRING "${name}" ${skip} -1 rest)
    if(EXISTS "${GALLERY_DIR}/${name}.txt")
        file(READ "${GALLERY_DIR}/${name}.txt" caption)
        string(STRIP "${caption}" caption)
    else()
        string(REGEX REPLACE "[_-]+" " " caption "${rest}")
        string(STRIP "${caption}" caption)
        if(caption STREQUAL "")
            set(caption "${prefix}")
        endif()
    endif()
    html_escape(caption "${caption}")
    html_escape(src "${picture}")
    if(NOT prefix IN_LIST groups)
        list(APPEND groups "${prefix}")
        set(body_${prefix} "")
    endif()
    string(APPEND body_${prefix}
        "<figure><a href=\"${src}\"><img src=\"${src}\" alt=\"${caption}\" loading=\"lazy\"></a>"
        "<figcaption>${caption}<br><small>${src}</small></figcaption></figure>\n")
endforeach()

# Groups in the order of the title table, then the others by name.
set(ordered "")
list(LENGTH titles n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
    list(GET titles ${i} prefix)
    if(prefix IN_LIST groups)
        list(APPEND ordered "${prefix}")
    endif()
endforeach()
foreach(prefix IN LISTS groups)
    if(NOT prefix IN_LIST ordered)
        list(APPEND ordered "${prefix}")
    endif()
endforeach()

list(LENGTH pictures count)
set(page "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
    "<title>zk47 gallery</title>\n<style>\n"
    "body{font-family:sans-serif;background:#222;color:#eee;margin:1em}\n"
    "a{color:#9cf}\nnav a{margin-right:1em}\n"
    "section{display:flex;flex-wrap:wrap;gap:1em}\n"
    "figure{margin:0;width:404px}\nimg{max-width:400px;border:2px solid #555;background:#000}\n"
    "figcaption{font-size:0.9em;padding:0.2em 0}\nsmall{color:#999}\n</style></head><body>\n"
    "<h1>zk47 gallery</h1>\n<p>${count} pictures of the panel's screens and controls, "
    "drawn by the tests.</p>\n<nav>")
foreach(prefix IN LISTS ordered)
    list(FIND titles "${prefix}" at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET titles ${at} title_${prefix})
    else()
        set(title_${prefix} "${prefix}")
    endif()
    html_escape(title_${prefix} "${title_${prefix}}")
    string(APPEND page "<a href=\"#${prefix}\">${title_${prefix}}</a>")
endforeach()
string(APPEND page "</nav>\n")
foreach(prefix IN LISTS ordered)
    string(APPEND page "<h2 id=\"${prefix}\">${title_${prefix}}</h2>\n<section>\n"
        "${body_${prefix}}</section>\n")
endforeach()
string(APPEND page "</body></html>\n")
file(WRITE "${GALLERY_DIR}/index.html" "${page}")
message(STATUS "gallery index: ${GALLERY_DIR}/index.html (${count} pictures)")
