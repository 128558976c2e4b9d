# Writes OUTPUT: a script that gives the page the PNG files ASSETS/<name>.png for each name
# in PICTURES as data URLs, in the object `bewegungenPictures`.
include(${CMAKE_CURRENT_LIST_DIR}/base64.cmake)

set(script "var bewegungenPictures = {\n")
foreach(picture ${PICTURES})
    base64(${ASSETS}/${picture}.png data)
    string(APPEND script "  '${picture}': 'data:image/png;base64,${data}',\n")
endforeach()
string(APPEND script "};\n")
file(WRITE ${OUTPUT} "${script}")
