# The program's folders as modules. Each module is a static library that links the modules it may
# use, and the build refuses a file of a module that includes a header of any other module: before
# a module's library is compiled, check_includes.cmake reads every #include of its files (every
# time one of them changes) and stops the build with the file, the line and the modules the
# module may use. The USES lists below, in the folders' CMakeLists.txt, are the one statement of
# the graph (README.md, Layout, draws it).
#
# motoflip_module(<name> [HOST] [TARGET <existing target>] [FOLDER <dir>] [FILES <stem>...]
#                 USES <module>...)
#   <name>   the module; its library is motoflip_<name>, or TARGET when the library is made
#            elsewhere (the engine, which adds its sources folder by folder)
#   FOLDER   its folder, relative to the source root (default: <name>); searched with subfolders
#   FILES    the stems (log for log.h and log.cpp) of the files of FOLDER that form the module,
#            when a folder holds two modules; a module of the same folder without FILES has the
#            rest. The one with FILES is declared first.
#   HOST     the module may include SDL and Box2D: only the engine and the program do; every
#            other module reaches the window, sound and physics through the engine
#   USES     the modules it links and includes (declared anywhere before motoflip_modules_done,
#            which links them and sets up the checks); what those use comes along: a module may
#            include what its uses use. A cycle stops the configuration.
# Files outside every module (tests/, bench/, fuzz/, packaging/) may include anything.

set(MOTOFLIP_MODULE_CHECK "${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake")

function(motoflip_module name)
    cmake_parse_arguments(ARG "HOST" "TARGET;FOLDER" "FILES;USES" ${ARGN})
    if(NOT ARG_TARGET)
        set(ARG_TARGET motoflip_${name})
        add_library(${ARG_TARGET} STATIC)
    endif()
    if(NOT ARG_FOLDER)
        set(ARG_FOLDER ${name})
    endif()
    set_property(GLOBAL PROPERTY motoflip_module_${name}_target ${ARG_TARGET})

    # The module's files and the include paths it offers: a folder prefix, or the files it holds.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
        "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.h" "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
    get_property(claimed GLOBAL PROPERTY motoflip_module_files_${ARG_FOLDER})
    if(ARG_FILES)
        set(own "")
        foreach(stem IN LISTS ARG_FILES)
            list(FILTER files EXCLUDE REGEX "^${ARG_FOLDER}/${stem}\\.(h|cpp)$")
            foreach(ext h cpp)
                if(EXISTS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/${stem}.${ext}")
                    list(APPEND own "${ARG_FOLDER}/${stem}.${ext}")
                endif()
            endforeach()
        endforeach()
        set(files ${own})
        set(offers ${own})
        set_property(GLOBAL APPEND PROPERTY motoflip_module_files_${ARG_FOLDER} ${own})
    else()
        if(claimed)
            list(REMOVE_ITEM files ${claimed})
        endif()
        set(offers "${ARG_FOLDER}/")
    endif()
    set_property(GLOBAL APPEND PROPERTY motoflip_module_folders ${ARG_FOLDER})

    set_property(GLOBAL PROPERTY motoflip_module_${name}_uses ${ARG_USES})
    set_property(GLOBAL PROPERTY motoflip_module_${name}_host ${ARG_HOST})
    set_property(GLOBAL PROPERTY motoflip_module_${name}_offers ${offers})
    set_property(GLOBAL PROPERTY motoflip_module_${name}_files ${files})
    set_property(GLOBAL APPEND PROPERTY motoflip_modules ${name})
endfunction()

# What `name` may reach, itself included, into the variable `out` (in the caller's scope);
# `path` is the chain that led here, for the message on a cycle.
function(motoflip_module_reach name path out)
    get_property(known GLOBAL PROPERTY motoflip_module_${name}_reach SET)
    if(known)
        get_property(reach GLOBAL PROPERTY motoflip_module_${name}_reach)
        set(${out} ${reach} PARENT_SCOPE)
        return()
    endif()
    if(name IN_LIST path)
        list(APPEND path ${name})
        list(JOIN path " -> " chain)
        message(FATAL_ERROR "the modules use each other in a cycle: ${chain}")
    endif()
    get_property(declared GLOBAL PROPERTY motoflip_module_${name}_target SET)
    if(NOT declared)
        list(GET path -1 user)
        message(FATAL_ERROR "module ${user} uses ${name}, which is no module")
    endif()
    get_property(uses GLOBAL PROPERTY motoflip_module_${name}_uses)
    set(reach ${name})
    foreach(use IN LISTS uses)
        motoflip_module_reach(${use} "${path};${name}" use_reach)
        list(APPEND reach ${use_reach})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_property(GLOBAL PROPERTY motoflip_module_${name}_reach ${reach})
    set(${out} ${reach} PARENT_SCOPE)
endfunction()

# The folders of the source root that hold sources without being modules: programs and tests
# beside the game, which may include anything and which no module may include.
set(MOTOFLIP_NON_MODULE_FOLDERS tests bench fuzz packaging)

# After the last module: links each module to its uses and sets up its include check. A folder
# of the source root with C++ sources that is neither a module nor one of the folders above stops
# the configuration, so a new folder is never left out of the graph.
function(motoflip_modules_done)
    get_property(modules GLOBAL PROPERTY motoflip_modules)
    get_property(folders GLOBAL PROPERTY motoflip_module_folders)
    file(GLOB entries RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/*")
    foreach(entry IN LISTS entries)
        if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${entry}" OR entry MATCHES "^(\\.|build)"
                OR entry IN_LIST folders OR entry IN_LIST MOTOFLIP_NON_MODULE_FOLDERS)
            continue()
        endif()
        file(GLOB_RECURSE sources "${PROJECT_SOURCE_DIR}/${entry}/*.h"
            "${PROJECT_SOURCE_DIR}/${entry}/*.cpp")
        if(sources)
            message(FATAL_ERROR "${entry}/ holds C++ sources but is no module: declare it in its "
                "CMakeLists.txt with motoflip_module(${entry} USES ...) (cmake/modules.cmake)")
        endif()
    endforeach()
    list(APPEND folders ${MOTOFLIP_NON_MODULE_FOLDERS})
    list(REMOVE_DUPLICATES folders)
    list(JOIN folders "\n" text)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/modules/folders.txt" CONTENT "${text}\n")

    foreach(name IN LISTS modules)
        get_property(target GLOBAL PROPERTY motoflip_module_${name}_target)
        get_property(uses GLOBAL PROPERTY motoflip_module_${name}_uses)
        get_property(files GLOBAL PROPERTY motoflip_module_${name}_files)
        get_property(host GLOBAL PROPERTY motoflip_module_${name}_host)
        foreach(use IN LISTS uses)
            get_property(use_target GLOBAL PROPERTY motoflip_module_${use}_target)
            target_link_libraries(${target} PUBLIC ${use_target})
        endforeach()
        motoflip_module_reach(${name} "" reach)
        set(allowed "")
        foreach(reached IN LISTS reach)
            get_property(offers GLOBAL PROPERTY motoflip_module_${reached}_offers)
            list(APPEND allowed ${offers})
        endforeach()
        list(REMOVE_ITEM reach ${name})

        # The check's settings as a small script, so that the lists need no quoting.
        set(config "${PROJECT_BINARY_DIR}/modules/${name}.cmake")
        set(stamp "${PROJECT_BINARY_DIR}/modules/${name}.checked")
        file(CONFIGURE OUTPUT "${config}" CONTENT [=[
set(module "@name@")
set(uses "@reach@")
set(files "@files@")
set(allowed "@allowed@")
set(host "@host@")
]=] @ONLY)
        list(TRANSFORM files PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
        add_custom_command(OUTPUT "${stamp}"
            COMMAND "${CMAKE_COMMAND}" -DCONFIG=${config} -DROOT=${PROJECT_SOURCE_DIR}
                -DFOLDERS_FILE=${PROJECT_BINARY_DIR}/modules/folders.txt
                -P "${MOTOFLIP_MODULE_CHECK}"
            COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
            DEPENDS ${sources} "${config}" "${MOTOFLIP_MODULE_CHECK}"
            COMMENT "Checking the includes of module ${name}"
            VERBATIM)
        add_custom_target(${target}_includes DEPENDS "${stamp}")
        add_dependencies(${target} ${target}_includes)
    endforeach()
endfunction()
