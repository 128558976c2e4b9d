# SPDX-FileCopyrightText: 2026 the Bewegungen maintainers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSHELL=<shell.html> -DICON=<png> -DOUTPUT=<file> -P page_shell.cmake
# The page's shell as emscripten takes it: shell.html with the tab's icon (ICON, a PNG of
# 32 px) as a data: URL in a <link rel="icon"> before its </head>, nothing else changed. The
# page then needs no favicon.ico: a browser asks a server for that only when a page names no
# icon, and on a server without one (the page from a USB stick or a plain web space) it would
# be a 404, and a service worker's failed fetch offline.
foreach(name SHELL ICON OUTPUT)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "page_shell.cmake needs -D${name}=...")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/base64.cmake)

file(READ ${SHELL} shell)
string(FIND "${shell}" "</head>" head_end)
if(head_end EQUAL -1)
    message(FATAL_ERROR "${SHELL}: no </head> to add the icon before")
endif()
string(FIND "${shell}" "rel=\"icon\"" icon_already)
if(NOT icon_already EQUAL -1)
    message(FATAL_ERROR "${SHELL} names an icon already")
endif()
base64(${ICON} data)
string(SUBSTRING "${shell}" 0 ${head_end} before)
string(SUBSTRING "${shell}" ${head_end} -1 after)
file(WRITE ${OUTPUT}.new "${before}<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" "
    "href=\"data:image/png;base64,${data}\">\n${after}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
