# Checks the includes of one module (see modules.cmake): run as
#   cmake -DCONFIG=<module settings> -DROOT=<source root> -DFOLDERS_FILE=<folders.txt> -P ...
# An include that names a folder of the program ("game/game_controller.h") must name a file the
# module offers or one of a module it uses; an include that climbs out of its folder ("../") is
# refused too, as it would pass by the rule. Includes of other libraries ("nlohmann/json.hpp")
# are not the program's and pass, except SDL's and Box2D's outside a HOST module (the engine and
# the program): the game reaches them only through the engine.

cmake_minimum_required(VERSION 3.25)
include("${CONFIG}")
file(STRINGS "${FOLDERS_FILE}" folders)

set(broken "")
foreach(file IN LISTS files)
    # One list item a line (with the characters that shape CMake lists taken out), for the numbers.
    file(READ "${ROOT}/${file}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
            continue()
        endif()
        set(path "${CMAKE_MATCH_1}")
        if(NOT host AND path MATCHES "^(SDL[^/]*\\.h|SDL2/|box2d/)")
            list(APPEND broken "${file}:${number}: includes \"${path}\": only the engine and the program use SDL and Box2D")
            continue()
        endif()
        if(path MATCHES "(^|/)\\.\\./")
            list(APPEND broken "${file}:${number}: \"${path}\" climbs out of its folder (name the header from the source root)")
            continue()
        endif()
        if(NOT path MATCHES "^([^/]+)/")
            continue()  # a header beside the file, or of another library
        endif()
        if(NOT CMAKE_MATCH_1 IN_LIST folders)
            continue()
        endif()
        set(ok FALSE)
        foreach(entry IN LISTS allowed)
            if(entry MATCHES "/$")
                string(FIND "${path}" "${entry}" at)
                if(at EQUAL 0)
                    set(ok TRUE)
                    break()
                endif()
            elseif(path STREQUAL entry)
                set(ok TRUE)
                break()
            endif()
        endforeach()
        if(NOT ok)
            list(APPEND broken "${file}:${number}: includes \"${path}\", of a module that ${module} does not use")
        endif()
    endforeach()
endforeach()

if(broken)
    if(uses)
        list(JOIN uses ", " uses_text)
    else()
        set(uses_text "nothing")
    endif()
    list(JOIN broken "\n  " text)
    message(FATAL_ERROR "include against the module graph:\n  ${text}\n"
        "Module ${module} may use only: ${uses_text}. A lower module tells a higher one "
        "something through an event or a narrow interface; the graph is in README.md (Layout) "
        "and the modules' USES in their CMakeLists.txt.")
endif()
