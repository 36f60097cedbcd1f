# Writes the gallery's index page, build/gallery/index.html: every picture
# of GALLERY_DIR with its caption, grouped by what the operator sees, and
# checks the page it wrote.
#
#   cmake -DGALLERY_DIR=<build>/gallery -P galleryIndex.cmake
#
# A picture's group and the words that open its caption come from the first
# rule of the table below whose prefix starts its file name. The rest of the
# caption is the text of <name>.txt beside the picture when there is one,
# else the rest of the file name in words ("formatOpen_16" gives
# "format open 16").
#
# The run fails when a picture matches no rule (add one), when a picture is
# not on the page exactly once, when a ";" stands outside the style block
# and the character references, or when a group or a screen is named like a
# class ("setupFlat") instead of in words.
cmake_minimum_required(VERSION 3.25)
if(NOT GALLERY_DIR)
    message(FATAL_ERROR "GALLERY_DIR not set")
endif()
file(MAKE_DIRECTORY "${GALLERY_DIR}")
file(GLOB pictures RELATIVE "${GALLERY_DIR}" "${GALLERY_DIR}/*.png")
list(SORT pictures COMPARE NATURAL CASE INSENSITIVE)

# The groups, in the page's order: id|title.
set(groups
    "main|Main screen"
    "login|Start-up, login and screen saver"
    "info|Info pages"
    "monitor|Monitor and analyser"
    "setupNav|Setup: menus and navigation bar"
    "setupFormats|Setup: formats, profiles and sources"
    "setupProcessing|Setup: processing, levels, delays and names"
    "setupEq|Setup: EQ, speaker filters and room correction"
    "setupSystem|Setup: system, network, HDMI and access"
    "automation|Automation"
    "update|Update and USB"
    "aes67|AES67"
    "widgets|Widgets and overlays")

# Picture name prefix|group id|what the picture shows. The first matching
# rule wins, so a longer prefix stands before a shorter one.
set(rules
    # Main screen and its variant.
    "main-tn64|main|Main screen, TN64 variant"
    "main-|main|Main screen"
    "screenManager_main|main|Main screen as the panel starts it"
    # Start-up, setup login, LCD test and screen saver.
    "startup_pleaseWait_over_main|login|Please Wait at start-up, over the main screen"
    "screenManager_passwordPrompt|login|Setup password prompt"
    "screenManager_badPassword|login|Refused setup password"
    "screenManager_lcdTest|login|LCD test pattern"
    "saver_wakeup_over_screen|login|Screen saver: the first touch wakes the screen"
    "saver_picture|login|Screen saver picture"
    # Info pages.
    "info|info|Info page"
    # Monitor pop-ups and the real-time analyser.
    "monitor-level|monitor|Monitor level pop-up"
    "monitor-mix|monitor|Monitor mix pop-up"
    "rta_options|monitor|Analyser options"
    "rta|monitor|Real-time analyser"
    # Setup: the shell, its menus and the navigation bar.
    "setupShell_barDisabled|setupNav|Navigation bar, disabled"
    "setupShell|setupNav|Navigation bar"
    "setupFlat|setupNav|Flat setup menu"
    # Setup: formats, profiles and sources.
    "setupAudio|setupFormats|Audio formats"
    "setupProfile|setupFormats|Channel profiles"
    "setupEqSet|setupFormats|Audio EQ sets"
    "setupEditFmt|setupFormats|Format editor"
    "setupEditProf|setupFormats|Channel profile editor"
    "setupEditEq|setupFormats|EQ set editor"
    "setupAssign|setupFormats|Format button assignments"
    "setupFormatOpt|setupFormats|Format options menu"
    "formatOpt|setupFormats|Format options menu"
    "setupSrc|setupFormats|Source selection"
    "src|setupFormats|Source selection"
    # Setup: processing options, levels, delays and channel names.
    "setup_dcopt|setupProcessing|Digital-cinema audio configuration"
    "setup_extsurr|setupProcessing|Extended surround options"
    "setup_opt|setupProcessing|Optical film options"
    "setup_matrix|setupProcessing|Matrix and routing"
    "setup_be|setupProcessing|Matrix bass extension"
    "setup_film|setupProcessing|Film card setup"
    "setup_levels|setupProcessing|Audio levels"
    "setup_miclevel|setupProcessing|Microphone level and routing"
    "setup_nslevel|setupProcessing|Non-sync level and routing"
    "setup_delay|setupProcessing|Global delay and surround offset"
    "setup_dl|setupProcessing|Channel delays"
    "setup_ch|setupProcessing|Channel names"
    # Setup: EQ, speaker filters, crossovers and room correction.
    "setup_eqcopy|setupEq|Copy and clear EQ"
    "setup_eq|setupEq|Third-octave EQ"
    "setup_pm|setupEq|Parametric EQ"
    "setup_spkfilt|setupEq|Speaker filters"
    "setup_xv|setupEq|Routing and crossovers"
    "setup_dirac2|setupEq|Room correction, filter slots"
    "setup_dirac|setupEq|Room correction, coefficient sets"
    # Setup: system, network, HDMI and access.
    "setup_general|setupSystem|System setup"
    "setup_sys2|setupSystem|System setup, second page"
    "setup_maint|setupSystem|Maintenance menu"
    "setup_pw|setupSystem|Access control"
    "setup_log|setupSystem|Log file viewer"
    "netsetup|setupSystem|Network configuration"
    "netdiag|setupSystem|Network diagnostics"
    "setupSnmp|setupSystem|SNMP agent"
    "setup_hdmistat|setupSystem|HDMI status"
    "setup_hdmi|setupSystem|Surround decoder setup"
    "setup_edid|setupSystem|EDID override"
    # Automation.
    "setupAut|automation|Automation setup menu"
    "scAut|automation|Manual macro triggers"
    "autMacros|automation|Macros"
    "autActionEdit|automation|Action editor"
    "autEvents|automation|Events"
    "autEventEdit|automation|Event editor"
    "autButtons|automation|Buttons"
    "autSerial|automation|Serial setup"
    "autTest|automation|Input and output test"
    # Software update and USB transfer.
    "setupUpd|update|System update"
    "updProgress|update|Update progress panel"
    "setup_usb|update|USB save and restore"
    # AES67 network audio.
    "aes67_status|aes67|AES67 status"
    "aes67_net|aes67|AES67 network"
    "aes67_ptp|aes67|AES67 PTP"
    "aes67_streams|aes67|AES67 streams"
    "aes67_update|aes67|AES67 firmware update"
    # Widgets, pop-up selectors and overlays.
    "widgets_|widgets|Painted controls"
    "controls_table|widgets|Every kind of control of a screen"
    "zkInput-arrows|widgets|On-screen knob arrows"
    "kb|widgets|On-screen keyboard"
    "chansel|widgets|Channel selector"
    "formatselector|widgets|Format selector"
    "fader|widgets|Fader panel"
    "vubars|widgets|Level meters"
    "overlay_alert|widgets|Alert overlay"
    "overlay_error|widgets|Error overlay"
    "overlay_warning_tall|widgets|Warning overlay with a text taller than its area, cut at the area's edges on purpose"
    "overlay_warning|widgets|Warning overlay")

# Words of file names spelled out in captions: pattern > replacement, on the
# words of the name between blanks.
set(spelled
    " ([0-9]+)out > \\1 outputs "
    " rev([0-9]+) > board revision \\1 "
    " src([0-9]+) > source \\1 "
    " (route|range|xcurve|bar)([0-9]+) > \\1 \\2 "
    " ([0-9]+)ch > \\1 channels "
    " ([0-9]+)x([0-9]+) > \\1 outputs, \\2 channels "
    " sync([0-9]+) > sync code \\1 "
    " type([0-9]+) > board type \\1 "
    " (op|state)[0-9]+ > "
    " ([0-9]+)buttons > \\1 buttons "
    " xcurve > X-curve "
    " eq > EQ "
    " dhcp > DHCP "
    " hdmi > HDMI "
    " dts > DTS "
    " nodts > without DTS "
    " phy > PHY "
    " sdp > SDP "
    " edid > EDID "
    " dcp > DCP "
    " hi > HI "
    " vi > VI "
    " obe > bass extension "
    " be > bass extension "
    " k719 > K719 board "
    " dirac > Dirac "
    " usb > USB ")

# Text for the page: the five HTML specials, and ";" as a character
# reference so that the page's only bare ";" are those of its style rules.
string(ASCII 1 semicolon)
function(html_escape out text)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    string(REPLACE "${semicolon}" "&#59;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A file-name part in words: "formatOpen_16" -> "format open 16".
function(name_words out text)
    string(REGEX REPLACE "([a-z])([A-Z])" "\\1 \\2" text "${text}")
    string(TOLOWER "${text}" text)
    string(REGEX REPLACE "[_ -]+" " " text "${text}")
    set(text " ${text} ")
    foreach(pair IN LISTS spelled)
        string(REPLACE ">" ";" pair "${pair}")
        list(GET pair 0 pattern)
        list(GET pair 1 replacement)
        # Twice: neighbouring words share the blank between them.
        string(REGEX REPLACE "${pattern}" "${replacement}" text "${text}")
        string(REGEX REPLACE "${pattern}" "${replacement}" text "${text}")
    endforeach()
    string(REGEX REPLACE "  +" " " text "${text}")
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(unsorted "")
foreach(group IN LISTS groups)
    string(REGEX MATCH "^[^|]+" id "${group}")
    set(body_${id} "")
    set(count_${id} 0)
endforeach()
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "\\.png$" "" name "${picture}")
    set(id "")
    foreach(rule IN LISTS rules)
        string(REPLACE "|" ";" fields "${rule}")
        list(GET fields 0 prefix)
        string(FIND "${name}" "${prefix}" at)
        if(at EQUAL 0)
            list(GET fields 1 id)
            list(GET fields 2 shows)
            string(LENGTH "${prefix}" skip)
            string(SUBSTRING "${name}" ${skip} -1 rest)
            break()
        endif()
    endforeach()
    if(id STREQUAL "")
        list(APPEND unsorted "${picture}")
        set(id unsorted)
        set(shows "${name}")
        set(rest "")
    endif()
    if(EXISTS "${GALLERY_DIR}/${name}.txt")
        file(READ "${GALLERY_DIR}/${name}.txt" detail)
        string(STRIP "${detail}" detail)
    else()
        name_words(detail "${rest}")
    endif()
    set(caption "${shows}")
    if(NOT detail STREQUAL "")
        string(APPEND caption ": ${detail}")
    endif()
    html_escape(caption "${caption}")
    html_escape(src "${picture}")
    string(APPEND body_${id}
        "<figure><a href=\"${src}\"><img src=\"${src}\" alt=\"${caption}\" loading=\"lazy\"></a>"
        "<figcaption>${caption}<br><small>${src}</small></figcaption></figure>\n")
    math(EXPR count_${id} "${count_${id}} + 1")
endforeach()
if(unsorted)
    list(APPEND groups "unsorted|Pictures that no rule names")
endif()

list(LENGTH pictures count)
string(CONCAT page
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>zk47 gallery</title>\n<style>\n"
    "body{font-family:sans-serif;background:#222;color:#eee;margin:1em}\n"
    "a{color:#9cf}\n"
    "nav{display:flex;flex-wrap:wrap;gap:0.3em 1.2em;margin-bottom:1em}\n"
    "h2{border-bottom:1px solid #555;padding-bottom:0.2em;margin-top:1.5em}\n"
    "section{display:grid;grid-template-columns:repeat(auto-fill,minmax(260px,1fr));gap:1em}\n"
    "figure{margin:0}\n"
    "img{display:block;width:100%;height:auto;border:2px solid #555;background:#000;"
    "box-sizing:border-box}\n"
    "figcaption{font-size:0.9em;padding:0.2em 0}\n"
    "small{color:#999}\n"
    "</style>\n</head>\n<body>\n"
    "<h1>zk47 gallery</h1>\n"
    "<p>${count} pictures of the panel's screens and controls, drawn by the tests "
    "and grouped by what the operator sees.</p>\n<nav>\n")
foreach(group IN LISTS groups)
    string(REGEX MATCH "^[^|]+" id "${group}")
    string(REGEX REPLACE "^[^|]+\\|" "" title "${group}")
    html_escape(title "${title}")
    set(title_${id} "${title}")
    if(count_${id} GREATER 0 OR id STREQUAL "unsorted")
        string(APPEND page "<a href=\"#${id}\">${title} (${count_${id}})</a>\n")
    endif()
endforeach()
string(APPEND page "</nav>\n")
foreach(group IN LISTS groups)
    string(REGEX MATCH "^[^|]+" id "${group}")
    if(count_${id} GREATER 0 OR id STREQUAL "unsorted")
        string(APPEND page "<h2 id=\"${id}\">${title_${id}}</h2>\n<section>\n"
            "${body_${id}}</section>\n")
    endif()
endforeach()
string(APPEND page "</body>\n</html>\n")
file(WRITE "${GALLERY_DIR}/index.html" "${page}")
message(STATUS "gallery index: ${GALLERY_DIR}/index.html (${count} pictures)")

# Checks of the page as written.
set(faults "")
if(unsorted)
    list(JOIN unsorted ", " names)
    list(APPEND faults "no rule names the group of: ${names}")
endif()

file(READ "${GALLERY_DIR}/index.html" written)
# Outside the style block every ";" ends a character reference.
string(REGEX REPLACE "<style>.*</style>" "" markup "${written}")
string(REGEX REPLACE "&(#[0-9]+|[a-z]+);" "" markup "${markup}")
string(FIND "${markup}" ";" stray)
if(stray GREATER_EQUAL 0)
    string(SUBSTRING "${markup}" ${stray} 60 around)
    list(APPEND faults "a stray \";\" outside the style block, before: ${around}")
endif()
string(FIND "${written}" "<style>" styleAt)
string(FIND "${written}" "section{display:grid" gridAt)
if(styleAt LESS 0 OR gridAt LESS styleAt)
    list(APPEND faults "the style block lays no grid")
endif()

# Every picture once, inside a section under a heading in words.
string(LENGTH "${written}" size)
foreach(picture IN LISTS pictures)
    html_escape(src "${picture}")
    set(tag "<img src=\"${src}\"")
    string(REPLACE "${tag}" "" without "${written}")
    string(LENGTH "${without}" left)
    string(LENGTH "${tag}" tagSize)
    math(EXPR times "(${size} - ${left}) / ${tagSize}")
    if(NOT times EQUAL 1)
        list(APPEND faults "${picture} is on the page ${times} times")
    endif()
endforeach()
string(REGEX MATCHALL "<h2 id=\"[^\"]*\">[^<]*</h2>\n<section>" headings "${written}")
string(REGEX MATCHALL "<section>" sections "${written}")
list(LENGTH headings headed)
list(LENGTH sections all)
if(NOT headed EQUAL all)
    list(APPEND faults "${all} sections but ${headed} of them under a heading")
endif()
# A class name is a word in lower camel case ("setupFlat", "scAut").
string(REGEX MATCHALL "<h2 id=\"[^\"]*\">[^<]*</h2>|<figcaption>[^<]*<br>" named "${written}")
foreach(text IN LISTS named)
    string(REGEX REPLACE "<h2 id=\"[^\"]*\">|</h2>|<figcaption>|<br>" "" text "${text}")
    if(text MATCHES "(^|[^A-Za-z0-9])[a-z]+[A-Z][A-Za-z0-9]*")
        list(APPEND faults "named like a class: \"${text}\"")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "gallery index:\n  ${text}")
endif()
