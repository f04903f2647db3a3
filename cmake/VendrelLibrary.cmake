# The calculation library's layers: each a static library in a folder of its
# own (src/NAME, public headers under include/vendrel/NAME), using only the
# layers below it.
#
#   vendrel_library(NAME SOURCES file... [USES layer...] [INCLUDES folder...]
#                   [LINKS target...])
#
# makes vendrel_NAME (Vendrel::NAME): INCLUDES are further public include
# folders (generated headers), LINKS libraries used privately. The web build makes each layer twice:
# as it is, optimised for size like the rest of the page, and as
# vendrel_NAME_fast (Vendrel::NAME_fast), optimised for speed throughout, for
# the planner's module. The size-optimised build leaves the solver's small
# arithmetic calls (the checked 128- and 256-bit figures, the tableau's cells)
# uninlined in WebAssembly, and plans several times slower; with link-time
# optimisation an inline function keeps the options of whichever file's copy
# the linker takes, so every layer the planner uses is built for speed.
function(vendrel_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;INCLUDES;LINKS")
    set(variants "")
    if(EMSCRIPTEN)
        set(variants _fast)
    endif()
    foreach(variant "" ${variants})
        set(target vendrel_${name}${variant})
        add_library(${target} STATIC ${arg_SOURCES})
        add_library(Vendrel::${name}${variant} ALIAS ${target})
        target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" ${arg_INCLUDES})
        target_link_libraries(${target} PRIVATE ${arg_LINKS})
        target_compile_features(${target} PUBLIC cxx_std_20)
        foreach(use IN LISTS arg_USES)
            target_link_libraries(${target} PUBLIC Vendrel::${use}${variant})
        endforeach()
        if(variant STREQUAL "_fast")
            set_target_properties(${target} PROPERTIES VENDREL_FOR_SPEED ON)
        endif()
    endforeach()
endfunction()
