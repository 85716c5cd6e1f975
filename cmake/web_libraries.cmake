# The web build's third-party libraries: static emscripten builds made by scripts/web-deps.sh in
# MOTOFLIP_WEB_PREFIX, given the names the desktop build's find_package calls give them. There is
# no libcurl (the browser's fetch carries HTTP) and no SDL2_image (no screenshot files).
set(MOTOFLIP_WEB_PREFIX "" CACHE PATH "Folder of the web libraries (printed by scripts/web-deps.sh)")
if(NOT EXISTS "${MOTOFLIP_WEB_PREFIX}/.complete")
    message(FATAL_ERROR "MOTOFLIP_WEB_PREFIX (${MOTOFLIP_WEB_PREFIX}) holds no finished build of "
        "the web libraries: run scripts/web-deps.sh and pass the folder it prints")
endif()
set(web_include "${MOTOFLIP_WEB_PREFIX}/include")
set(web_lib "${MOTOFLIP_WEB_PREFIX}/lib")

# Not system include folders: emscripten's own system folders come first and hold SDL 1's
# headers, so SDL's must be searched before them.
function(motoflip_web_library name file)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}"
        INTERFACE_INCLUDE_DIRECTORIES "${ARGN}" IMPORTED_NO_SYSTEM ON)
endfunction()

motoflip_web_library(SDL2::SDL2 libSDL2.a "${web_include}/SDL2;${web_include}")
motoflip_web_library(motoflip_web_freetype libfreetype.a "${web_include}/freetype2")
motoflip_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${web_include}/SDL2")
set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES
    INTERFACE_LINK_LIBRARIES "motoflip_web_freetype;SDL2::SDL2")
motoflip_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${web_include}/SDL2")
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2)
motoflip_web_library(box2d::box2d libbox2d.a "${web_include}")
motoflip_web_library(SQLite::SQLite3 libsqlite3.a "${web_include}")
motoflip_web_library(OpenSSL::Crypto libcrypto.a "${web_include}")
motoflip_web_library(motoflip_web_imgui libimgui.a "${web_include}/imgui;${web_include}/imgui/backends")
set_target_properties(motoflip_web_imgui PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(PkgConfig::TOMLPP INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::TOMLPP PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}"
    INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The game catches exceptions (and keeps std::exception_ptr), which emscripten turns off unless
# asked; the Coroutines TS header of libc++ 13 warns that clang 15 drops it; libc++ 13 lacks the
# floating-point to_chars and from_chars.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/engine/platform/float_charconv.h>")
add_link_options(-fexceptions)
