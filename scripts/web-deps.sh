#!/usr/bin/env bash
# Builds the web build's third-party libraries with emscripten from Debian's own source packages
# (apt-get source) and prints the folder they are installed in. Nothing comes from anywhere else.
#
#   scripts/web-deps.sh [JOBS]
#
# The result is cached outside the repository, in $MOTOFLIP_WEB_CACHE (default
# ~/.cache/motoflip-web), in a folder named for the packages' versions and this script, so a later
# run with the same versions only prints the folder. SDL2, SDL2_ttf, SDL2_mixer (WAV only), Box2D
# and Dear ImGui are compiled from their file lists: their configure steps would cost more than
# the compilation. FreeType and OpenSSL's libcrypto use their own build systems, SQLite's
# amalgamation is made by its makefile with the host's compiler and tclsh. The header-only
# libraries (nlohmann-json, toml++) are copied from the installed Debian packages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${1:-$(nproc)}
cache=${MOTOFLIP_WEB_CACHE:-$HOME/.cache/motoflip-web}
export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript tools need Debian's node modules

log() { echo "web-deps: $*" >&2; }

# apt-get source needs a deb-src entry for the suites apt is configured with.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local entry=/etc/apt/sources.list.d/motoflip-deb-src.sources
    log "adding deb-src entries ($entry)"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$entry"
    else
        grep -hE '^deb ' /etc/apt/sources.list | grep -v '\[' | sed 's/^deb /deb-src /' \
            >"${entry%.sources}.list"
    fi
    apt-get update -q >&2
}

# Source packages and what each gives.
packages=(libsdl2 freetype libsdl2-ttf libsdl2-mixer box2d sqlite3 openssl imgui)

# Every version the source index lists, newest first (the security mirror sometimes no longer
# has the newest one listed, so the download tries them in turn).
versions_of() {
    apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -u -r -V
}

ensure_deb_src
if [[ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]]; then
    apt-get update -q >&2
fi

declare -A wanted
key_text="$(sha256sum "$0" | cut -c1-16)"
for p in "${packages[@]}"; do
    mapfile -t vs < <(versions_of "$p")
    [[ ${#vs[@]} -gt 0 ]] || { log "no source package $p (is deb-src configured?)"; exit 1; }
    wanted[$p]="${vs[*]}"
    key_text+=" $p=${vs[0]}"
done
key=$(echo "$key_text" | sha256sum | cut -c1-16)
root="$cache/$key"
prefix="$root/prefix"
if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
fi

log "building the libraries into $root (${jobs} jobs)"
started=$SECONDS
rm -rf "$root"
mkdir -p "$root/src" "$prefix/include" "$prefix/lib"
cd "$root/src"

fetch() {
    local p=$1 v
    for v in ${wanted[$p]}; do
        if apt-get source --download-only -q "$p=$v" >/dev/null 2>&1; then
            local dsc
            dsc=$(ls -1 ./*"${v#*:}".dsc 2>/dev/null | head -1)
            dpkg-source --no-check -x "$dsc" >/dev/null
            return
        fi
        log "$p $v could not be downloaded, trying an older listed version"
    done
    log "no listed version of $p could be downloaded"
    exit 1
}
for p in "${packages[@]}"; do fetch "$p" & done
wait
srcdir() { find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
log "sources unpacked ($((SECONDS - started)) s)"

CFLAGS_WEB=(-O2)

# compile_lib LIB DIR FLAGS... -- FILES...: compiles FILES (relative to DIR) in parallel into
# $prefix/lib/LIB.
compile_lib() {
    local lib=$1 dir=$2
    shift 2
    local flags=()
    while [[ $1 != -- ]]; do flags+=("$1"); shift; done
    shift
    local objdir="$root/obj/$lib"
    mkdir -p "$objdir"
    (cd "$dir" && printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
        src=$1; shift; obj="'"$objdir"'/$(echo "$src" | tr / _).o"
        case "$src" in *.cpp) cc=em++ ;; *) cc=emcc ;; esac
        exec $cc "$@" -c "$src" -o "$obj"' _ {} "${CFLAGS_WEB[@]}" "${flags[@]}")
    emar rcs "$prefix/lib/$lib" "$objdir"/*.o
}

build_sdl2() {
    local s
    s=$(srcdir libsdl2)
    # SDL's own configuration for emscripten (SDL_config_emscripten.h); built without -pthread it
    # has no threads: the game runs on one thread in the browser, so the page needs no
    # cross-origin isolation.
    local files
    files=$(cd "$s" && shopt -s nullglob && printf '%s\n' src/*.c src/atomic/*.c src/audio/*.c src/audio/emscripten/*.c \
        src/audio/disk/*.c src/audio/dummy/*.c src/cpuinfo/*.c src/events/*.c src/file/*.c \
        src/filesystem/emscripten/*.c src/haptic/*.c src/haptic/dummy/*.c src/hidapi/*.c \
        src/joystick/*.c src/joystick/emscripten/*.c src/joystick/virtual/*.c \
        src/loadso/dlopen/*.c src/locale/*.c src/locale/emscripten/*.c src/misc/*.c \
        src/misc/emscripten/*.c src/power/*.c src/power/emscripten/*.c src/render/*.c \
        src/render/opengles2/*.c src/render/software/*.c src/sensor/*.c src/sensor/dummy/*.c \
        src/stdlib/*.c src/libm/*.c src/thread/*.c src/thread/generic/*.c src/timer/*.c \
        src/timer/unix/*.c src/video/*.c src/video/emscripten/*.c src/video/yuv2rgb/*.c \
        src/video/dummy/*.c)
    # shellcheck disable=SC2086
    compile_lib libSDL2.a "$s" -I"$s/include" -Wno-everything -- $files
    mkdir -p "$prefix/include/SDL2"
    cp "$s"/include/*.h "$prefix/include/SDL2/"
}

build_freetype() {
    local s
    s=$(srcdir freetype)
    emcmake cmake -S "$s" -B "$root/obj/freetype" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DFT_DISABLE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON >/dev/null
    cmake --build "$root/obj/freetype" -j "$jobs" >/dev/null
    cmake --install "$root/obj/freetype" >/dev/null
}

build_sdl2_ttf() {
    local s
    s=$(srcdir libsdl2-ttf)
    compile_lib libSDL2_ttf.a "$s" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
        -- SDL_ttf.c
    cp "$s/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_sdl2_mixer() {
    local s files
    s=$(srcdir libsdl2-mixer)
    files=$(cd "$s" && shopt -s nullglob && printf '%s\n' src/*.c src/codecs/load_aiff.c src/codecs/load_voc.c \
        src/codecs/music_wav.c src/codecs/mp3utils.c 2>/dev/null)
    # shellcheck disable=SC2086
    compile_lib libSDL2_mixer.a "$s" -I"$prefix/include/SDL2" -I"$s/include" -I"$s/src" \
        -I"$s/src/codecs" -DMUSIC_WAV -- $files
    cp "$s"/include/SDL_mixer.h "$prefix/include/SDL2/"
}

build_box2d() {
    local s files
    s=$(srcdir box2d)
    files=$(cd "$s" && printf '%s\n' src/*/*.cpp)
    # shellcheck disable=SC2086
    compile_lib libbox2d.a "$s" -I"$s/include" -I"$s/src" -- $files
    cp -r "$s/include/box2d" "$prefix/include/"
}

build_sqlite() {
    local s
    s=$(srcdir sqlite3)
    mkdir -p "$root/obj/sqlite-host"
    (cd "$root/obj/sqlite-host" && "$s/configure" --disable-tcl --disable-readline >/dev/null &&
        make -s sqlite3.c sqlite3.h >/dev/null)
    # Single-threaded like the rest of the page; WAL stays on (the store uses it).
    compile_lib libsqlite3.a "$root/obj/sqlite-host" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED \
        -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_USE_ALLOCA -- sqlite3.c
    cp "$root/obj/sqlite-host/sqlite3.h" "$s/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
        cp "$root/obj/sqlite-host/sqlite3.h" "$prefix/include/"
}

build_openssl() {
    local s
    s=$(srcdir openssl)
    # libcrypto alone, with only what the protected values need (AES, SHA, MD5, PBKDF2, Base64)
    # and the providers' essentials.
    (cd "$s" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-async \
        no-sock no-secure-memory no-afalgeng no-ui-console no-tests no-autoload-config no-ktls \
        no-legacy no-module no-deprecated no-ec no-dh no-dsa no-sm2 no-sm3 no-sm4 no-idea \
        no-camellia no-seed no-bf no-cast no-rc2 no-rc4 no-rc5 no-md4 no-mdc2 no-rmd160 \
        no-whirlpool no-ocsp no-cms no-ts no-srp no-ct no-siphash no-aria no-blake2 no-comp \
        no-ocb no-siv no-des no-chacha no-poly1305 no-scrypt no-srtp no-psk no-gost \
        --prefix="$prefix" --libdir=lib --openssldir=/etc/ssl CC=emcc AR=emar RANLIB=emranlib \
        CFLAGS=-O2 >/dev/null && make -s -j "$jobs" build_generated >/dev/null &&
        make -s -j "$jobs" libcrypto.a >/dev/null)
    cp "$s/libcrypto.a" "$prefix/lib/"
    cp -r "$s/include/openssl" "$prefix/include/"
}

build_imgui() {
    local s
    s=$(srcdir imgui)
    compile_lib libimgui.a "$s" -std=c++20 -I"$s" -I"$prefix/include/SDL2" -- imgui.cpp \
        imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp backends/imgui_impl_sdlrenderer.cpp
    mkdir -p "$prefix/include/imgui/backends"
    cp "$s"/*.h "$prefix/include/imgui/"
    cp "$s"/backends/imgui_impl_sdlrenderer.h "$prefix/include/imgui/backends/"
}

headers_only() {
    cp -r /usr/include/nlohmann /usr/include/toml++ "$prefix/include/"
}

step() {
    local t=$SECONDS
    "$1"
    log "$1: $((SECONDS - t)) s"
}
step build_sdl2
step build_freetype
step build_sdl2_ttf
step build_sdl2_mixer
step build_box2d
step build_sqlite
step build_openssl
step build_imgui
step headers_only
rm -rf "$root/obj"
touch "$prefix/.complete"
log "done in $((SECONDS - started)) s"
echo "$prefix"
