#!/usr/bin/env bash
# Builds the Debian package of a built folder, unpacks it into a scratch folder (as a relocated
# /usr) and checks it the way a system would: its dependencies, its desktop entry, AppStream data
# and icons, and the unpacked game run headless from there, finding its own content.
#   tests/packaging/package_test.sh BUILD_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

deb=$("$source_dir/scripts/package.sh" "$build" "$scratch/out")
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in fonts-wqy-microhei libsdl2-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 libsqlite3-0; do
    grep -Eq "(^|, )$wanted( |,|$)" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for file in bin/motoflip share/motoflip/chunks/chunks.json \
    share/applications/io.motoflip.motoflip.desktop \
    share/metainfo/io.motoflip.motoflip.metainfo.xml share/icons/hicolor/scalable/apps/motoflip.svg; do
    [[ -f "$usr/$file" ]] || fail "the package lacks $file"
done
for size in 48 64 128 256 512; do
    [[ -f "$usr/share/icons/hicolor/${size}x$size/apps/motoflip.png" ]] || fail "no ${size}px icon"
done
[[ -z $(find "$usr/share/motoflip" -name '*.cpp' -o -name '*.h' -o -name '*.md') ]] ||
    fail "the package carries sources"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/io.motoflip.motoflip.metainfo.xml" >/dev/null ||
        fail "appstreamcli rejects the metainfo"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/io.motoflip.motoflip.desktop" ||
        fail "desktop-file-validate rejects the desktop entry"
fi

: >"$scratch/settings.toml"  # none of the user's settings
run() { "$usr/bin/motoflip" --headless --frames 30 --seed 5 --data-dir "$scratch/data" \
    --settings "$scratch/settings.toml" "$@" 2>"$scratch/stderr"; }
report=$(run) || fail "the unpacked game failed: $(cat "$scratch/stderr")"
[[ $(tail -n 1 <<<"$report") == '{"frames":30,'* ]] || fail "unexpected report: $report"
# The content is the unpacked one: without it the game says where it looked.
mv "$usr/share/motoflip" "$scratch/moved"
if run; then fail "the game ran without its content"; fi
grep -q "$usr/share/motoflip" "$scratch/stderr" || fail "unclear error: $(cat "$scratch/stderr")"
run --content "$scratch/moved" >/dev/null || fail "--content: $(cat "$scratch/stderr")"
echo "package_test: $(basename "$deb") installs and runs from $root"
