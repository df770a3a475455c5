#!/usr/bin/env python3
"""Checks that every project include points down the tree's order of layers.

Reads each `#include "folder/..."` of the C and C++ sources below the root and fails, naming the file, the
line and the two layers, when a file includes from a folder its own layer must not use. Exit status 0 when
every include is allowed, 1 when one is not, 2 on a usage error.

    check_layers.py [ROOT]
"""

import os
import re
import sys

# What each top-level folder may include, itself aside. A new folder gets its line when it appears.
ALLOWED = {
    "base": set(),
    "platform": {"base"},
    "core": {"base", "platform"},
    "engine": {"base", "platform", "core"},
    "toolkit": {"base", "platform"},
    "ui_kit": {"base", "platform", "toolkit"},
    "studio_kit": {"base", "platform", "toolkit", "ui_kit"},
    "update": {"base", "platform", "core", "engine", "toolkit", "ui_kit"},
    "raster": {"base", "platform", "toolkit"},
    # The program draws with the CPU rasteriser where OpenGL is software or missing.
    "app": {"base", "platform", "core", "engine", "toolkit", "ui_kit", "studio_kit", "update", "raster"},
    "plugin": {"base", "platform", "core", "engine", "toolkit", "ui_kit", "studio_kit", "app", "raster"},
}
# Folders on top of everything: programs, benchmarks and shared test fixtures may include any layer.
TOP = {"bench", "tools", "tests"}
# Test-only code may also draw on the developer programs (the gallery's pages are test fixtures too).
TEST_ONLY_FOLDERS = {"tests", "testing", "fuzz", "llvmpipe"}
TEST_ONLY_EXTRA = {"tools"}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")
SKIPPED_DIRS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def is_test_only(parts):
    return any(part in TEST_ONLY_FOLDERS for part in parts[1:-1])


def violations(root):
    """Yields (relative path, line number, own layer, included layer) for every include that is not allowed."""
    layers = set(ALLOWED) | TOP
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        rel_folder = os.path.relpath(folder, root)
        if rel_folder == ".":
            continue
        parts = rel_folder.split(os.sep)
        own = parts[0]
        if own not in ALLOWED:
            continue
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            allowed = ALLOWED[own] | {own}
            if is_test_only(parts + [name]):
                allowed = allowed | TEST_ONLY_EXTRA
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if target in layers and target not in allowed:
                        yield os.path.relpath(path, root), number, own, target


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = list(violations(root))
    for path, number, own, target in found:
        print(f"{path}:{number}: layer '{own}' must not include from layer '{target}'")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
