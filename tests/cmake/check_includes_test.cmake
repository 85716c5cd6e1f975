# The module include check (cmake/check_includes.cmake) on a small tree of its own: a module
# "low" offering its folder, a module "facade" offering two files of the folder "mixed", and a
# module "high" using both. Run as cmake -DCHECK=<check_includes.cmake> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/folders.txt" "low\nmixed\nhigh\ntests\n")
file(WRITE "${WORK}/low/low.h" "#pragma once\n")
file(WRITE "${WORK}/mixed/log.h" "#pragma once\n")
file(WRITE "${WORK}/mixed/file_log.h" "#pragma once\n")
file(WRITE "${WORK}/high/high.h" "#pragma once\n")

set(failures 0)
# expect(<name> <module> <uses> <allowed> <expected: pass or a text of the message> <source>
#        [HOST])
function(expect name module uses allowed expected source)
    set(host "${ARGN}")
    file(WRITE "${WORK}/${module}/case.cpp" "${source}")
    file(WRITE "${WORK}/${name}.cmake" "set(module \"${module}\")\nset(uses \"${uses}\")\n"
        "set(files \"${module}/case.cpp\")\nset(allowed \"${allowed}\")\nset(host \"${host}\")\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DCONFIG=${WORK}/${name}.cmake -DROOT=${WORK}
        -DFOLDERS_FILE=${WORK}/folders.txt -P "${CHECK}"
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    if(expected STREQUAL "pass")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: refused, should pass: ${out}")
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${name}: passed, should be refused with \"${expected}\"")
    else()
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            message(SEND_ERROR "${name}: refused without \"${expected}\": ${out}")
        endif()
    endif()
endfunction()

set(low_offers "low/")
set(facade_offers "mixed/log.h")
set(high_allowed "high/;low/;mixed/log.h")

expect(down_the_graph high "low;facade" "${high_allowed}" pass
    "#include <vector>\n#include \"low/low.h\"\n#  include \"mixed/log.h\"\n")
expect(other_libraries low "" "${low_offers}" pass
    "#include \"nlohmann/json.hpp\"\n#include <imgui.h>\n#include \"beside.h\"\n")
expect(sdl_only_in_the_host low "" "${low_offers}"
    "low/case.cpp:1: includes \"SDL.h\": only the engine and the program use SDL and Box2D"
    "#include <SDL.h>\n")
expect(box2d_only_in_the_host low "" "${low_offers}" "includes \"box2d/box2d.h\""
    "#include <box2d/box2d.h>\n")
expect(sdl_headers_by_any_name low "" "${low_offers}" "includes \"SDL2/SDL_mixer.h\""
    "#include \"SDL2/SDL_mixer.h\"\n")
expect(the_host_may low "" "${low_offers}" pass
    "#include <SDL_ttf.h>\n#include <box2d/box2d.h>\n" HOST)
expect(up_the_graph low "" "${low_offers}"
    "low/case.cpp:2: includes \"high/high.h\", of a module that low does not use"
    "#pragma once\n#include \"high/high.h\"\n")
expect(angle_brackets_too low "" "${low_offers}" "includes \"high/high.h\""
    "#include <high/high.h>\n")
expect(climbing_out high "low;facade" "${high_allowed}" "climbs out of its folder"
    "#include \"../low/low.h\"\n")
expect(only_the_facade_of_a_folder low "" "low/;mixed/log.h" "includes \"mixed/file_log.h\""
    "#include \"mixed/log.h\"\n#include \"mixed/file_log.h\"\n")
expect(the_message_lists_the_uses high "low;facade" "${high_allowed}"
    "Module high may use only: low, facade."
    "int a[2]; // [\n#include \"tests/support/x.h\"\n")
