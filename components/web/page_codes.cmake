# The numbers the program and the page pass each other, made for the page from the C++
# headers that name them (cmake -P): the keys (components/keys.h), and the element kinds,
# events, modifiers and listen kinds (components/web/native_web.h). Writes
#   JS     a JavaScript library, run by emscripten as it links, that leaves the numbers in
#          `webCodes` (webCodes.Event.Click, ...) for library_components.js's {{{ }}} macros:
#          the page holds the plain numbers, and a name that is not in the headers stops
#          the link;
#   CHECK  C++ that asserts every number read here against the header it was read from, so
#          a header this script reads wrongly stops the build.
# Usage: cmake -DKEYS=keys.h -DNATIVE=native_web.h -DJS=page_codes.js -DCHECK=page_codes.h -P
#
# An enumerator is a name, optionally `= number`; anything else in an enum read here stops
# the build (it would have to be taught here first).
cmake_minimum_required(VERSION 3.25)

# read_enum(file enum-name): the enum's names and numbers into ${enum}_names, ${enum}_values.
function(read_enum file enum)
    file(READ ${file} text)
    # Comments out first: they may hold commas and braces.
    string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    if(NOT text MATCHES "enum( class)? ${enum}( *: *[a-z_0-9 ]+)? *{([^}]*)}")
        message(FATAL_ERROR "${file}: no enum ${enum}")
    endif()
    string(REGEX REPLACE "[ \t\r\n]" "" body "${CMAKE_MATCH_3}")
    string(REPLACE "," ";" items "${body}")
    set(next 0)
    set(names)
    set(values)
    foreach(item ${items})
        if(item MATCHES "^([A-Za-z_][A-Za-z_0-9]*)$")
            set(name ${CMAKE_MATCH_1})
        elseif(item MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=([0-9]+)$")
            set(name ${CMAKE_MATCH_1})
            set(next ${CMAKE_MATCH_2})
        else()
            message(FATAL_ERROR "${file}: enum ${enum}: cannot read '${item}'")
        endif()
        list(APPEND names ${name})
        list(APPEND values ${next})
        math(EXPR next "${next} + 1")
    endforeach()
    set(${enum}_names ${names} PARENT_SCOPE)
    set(${enum}_values ${values} PARENT_SCOPE)
endfunction()

set(js "// Made by components/web/page_codes.cmake from components/keys.h and\n")
string(APPEND js "// components/web/native_web.h: edit those, not this.\n")
string(APPEND js "globalThis.webCodes = {\n")
set(check "// Made by components/web/page_codes.cmake: the numbers the page was given, each\n")
string(APPEND check "// checked against its header (page_codes_check.cpp includes this).\n")

foreach(entry "Key;${KEYS};" "ElementKind;${NATIVE};web::" "Event;${NATIVE};web::"
        "Modifier;${NATIVE};web::" "PointerKind;${NATIVE};web::" "Listen;${NATIVE};web::")
    list(GET entry 0 enum)
    list(GET entry 1 file)
    list(LENGTH entry count)
    set(scope "")
    if(count GREATER 2)
        list(GET entry 2 scope)
    endif()
    read_enum(${file} ${enum})
    string(APPEND js "  ${enum}: {")
    set(separator " ")
    foreach(name value IN ZIP_LISTS ${enum}_names ${enum}_values)
        string(APPEND js "${separator}${name}: ${value}")
        set(separator ", ")
        string(APPEND check
            "static_assert(static_cast<int>(${scope}${enum}::${name}) == ${value});\n")
    endforeach()
    string(APPEND js " },\n")
endforeach()
string(APPEND js "};\n")

file(WRITE ${JS} "${js}")
file(WRITE ${CHECK} "${check}")
