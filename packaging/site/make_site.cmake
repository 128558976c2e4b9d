# SPDX-FileCopyrightText: 2026 the Bewegungen maintainers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPAGE=<bewegungen.html> -DSITE=<folder> -DVERSION=<x.y> -DASSETS=<assets folder>
#       -P make_site.cmake
# Makes the site from the single-file page: index.html is the page with the manifest's link
# (head.html) before its </head> and the service worker's registration (body.html) before its
# </body>, nothing else changed; beside it the manifest, the worker and the icons.
foreach(name PAGE SITE VERSION ASSETS)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "make_site.cmake needs -D${name}=...")
    endif()
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR})

file(READ ${PAGE} page)
file(READ ${here}/head.html head)
file(READ ${here}/body.html body)
string(FIND "${page}" "</head>" head_end)
string(FIND "${page}" "</body>" body_end REVERSE)
if(head_end EQUAL -1 OR body_end EQUAL -1 OR body_end LESS head_end)
    message(FATAL_ERROR "${PAGE}: no </head> and </body> to add the site's parts to")
endif()
string(FIND "${page}" "rel=\"manifest\"" manifest_already)
if(NOT manifest_already EQUAL -1)
    message(FATAL_ERROR "${PAGE} links a manifest already; the single file must not")
endif()
string(SUBSTRING "${page}" 0 ${head_end} before_head_end)
math(EXPR middle_length "${body_end} - ${head_end}")
string(SUBSTRING "${page}" ${head_end} ${middle_length} middle)
string(SUBSTRING "${page}" ${body_end} -1 after_body_end)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/icons)
file(WRITE ${SITE}/index.html "${before_head_end}${head}${middle}${body}${after_body_end}")

# The program's icon in the sizes the manifest names (64 px is the window's own icon.png; 192
# and 512 px are the sizes browsers and launchers ask for), and once more full-bleed, for a
# launcher that cuts it to its own shape (purpose "maskable").
set(ICONS "")
set(files index.html manifest.webmanifest)
foreach(size 48 64 128 192 256 512 maskable_512)
    if(size EQUAL 64)
        set(icon ${ASSETS}/icon.png)
    else()
        set(icon ${ASSETS}/icons/${size}.png)
    endif()
    file(COPY_FILE ${icon} ${SITE}/icons/${size}.png)
    if(size MATCHES "^maskable_([0-9]+)$")
        set(pixels ${CMAKE_MATCH_1})
        set(purpose maskable)
    else()
        set(pixels ${size})
        set(purpose any)
    endif()
    if(ICONS)
        string(APPEND ICONS ",\n")
    endif()
    string(APPEND ICONS "    { \"src\": \"icons/${size}.png\", \"sizes\": \"${pixels}x${pixels}\", "
        "\"type\": \"image/png\", \"purpose\": \"${purpose}\" }")
    list(APPEND files icons/${size}.png)
endforeach()
configure_file(${here}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

# The worker's cache is named after the contents of everything it keeps.
set(hashes "")
foreach(file ${files})
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${hash} ${file}\n")
endforeach()
string(SHA256 CONTENT_HASH "${hashes}")
string(SUBSTRING ${CONTENT_HASH} 0 16 CONTENT_HASH)
list(TRANSFORM files PREPEND "'")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " FILES)
configure_file(${here}/service-worker.js.in ${SITE}/service-worker.js @ONLY)
