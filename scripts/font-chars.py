#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII and each other character of the
game's sources and content (texts, chunk and screen data, string literals). The web build keeps
only these glyphs of the Chinese font.

    scripts/font-chars.py SOURCE_DIR > chars.txt
"""
import pathlib
import sys

# Folders of the product; tests, benchmarks and fuzz targets show nothing to a player.
FOLDERS = ["app", "audio", "bridge", "common", "content", "diagnostics", "engine", "framework",
           "game", "ghost", "progress", "riding", "road", "sdk", "shop", "tutorial"]
SUFFIXES = {".cpp", ".h", ".txt", ".json", ".md", ".toml"}


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in FOLDERS:
        for path in (root / folder).rglob("*"):
            if path.suffix in SUFFIXES and path.is_file():
                text = path.read_text(encoding="utf-8")
                chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    sys.stdout.write("".join(sorted(chars)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
