# Settings every target of the project shares.

# Results are defined to the bit: a fused multiply-add would skip the rounding of
# the product and change the last bits of v, s and the pixel coordinates.
add_compile_options(-ffp-contract=off)

if(BEWEGUNGEN_SANITIZE)
    add_compile_options(-fsanitize=${BEWEGUNGEN_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${BEWEGUNGEN_SANITIZE})
endif()

# Warnings are set per target, so that third-party code is not affected.
function(bewegungen_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(BEWEGUNGEN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# WebAssembly (emscripten): the core's programs run under node from one file each, with the
# host's files (the plot tests write pictures) and their exit status. The browser edition
# (not the core alone) sets its own options (window/CMakeLists.txt).
if(EMSCRIPTEN AND BEWEGUNGEN_CORE_ONLY)
    add_link_options(-sSINGLE_FILE=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endif()
