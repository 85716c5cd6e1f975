#!/usr/bin/env bash
# Installs the Debian packages motoflip needs that are missing on this machine.
#   scripts/install-deps.sh game    what building and playing the game needs
#   scripts/install-deps.sh package that, plus what building the Debian package needs
#   scripts/install-deps.sh test    that, plus the test and benchmark tools
#   scripts/install-deps.sh web     what the web build and its browser test need
set -euo pipefail

game_packages=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev libimgui-dev libstb-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev
    nlohmann-json3-dev libtomlplusplus-dev libfontconfig-dev fonts-wqy-microhei
)
package_packages=(dpkg-dev file)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libspdlog-dev hyperfine libsdl2-image-dev xvfb xauth
    openssl python3 ccache lld clang libclang-rt-14-dev clang-tidy-14 appstream desktop-file-utils
)
# emscripten brings clang and node; the libraries come from Debian's source packages
# (scripts/web-deps.sh: dpkg-dev unpacks them, tcl makes SQLite's amalgamation); fonttools cuts
# the font; chromium runs the browser test.
web_packages=(
    emscripten cmake ninja-build make gcc dpkg-dev tcl python3 fonttools fonts-wqy-microhei
    nlohmann-json3-dev libtomlplusplus-dev chromium
)

case "${1:-game}" in
    game) wanted=("${game_packages[@]}") ;;
    package) wanted=("${game_packages[@]}" "${package_packages[@]}") ;;
    test) wanted=("${game_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    *) echo "usage: $0 [game|package|test|web]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "motoflip: installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
    as_root=(sudo)  # sudo may ask for the password
else
    echo "motoflip: cannot install packages: not root and sudo is not available." >&2
    echo "Run this as root, then try again:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
