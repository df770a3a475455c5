#!/usr/bin/env python3
"""Checks that every project include points down the tree's order of layers, and down app/'s own order.

Reads each `#include "folder/..."` of the C and C++ sources below the root and fails, naming the file, the
line and the two layers, when a file includes from a folder its own layer must not use. Inside the engine the
folders have an order of their own (`engine/tracks` below `engine/analysis`, ...), checked the same way for the
engine's sources (its tests may combine any of them). Inside app/ the same holds for its folders (state and text
at the bottom, the shell on top; see app/README.md), and every include cycle between app/'s folders is listed
with the includes that close it. Exit status 0 when every include is allowed, 1 when one is not, 2 on a usage
error.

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
# What each engine folder may include, itself aside. An include between engine folders that have no line here
# fails, so a new folder gets its line when it appears.
ENGINE_ALLOWED = {
    "api": set(),
    "json": set(),
    "bundle": {"json"},
    "tracks": {"api"},
    "analysis": {"api", "tracks"},
    "playback": {"api", "tracks", "analysis"},
    "devices": {"api", "tracks", "analysis", "playback"},
    "assist": {"api", "tracks", "analysis"},
    "audition": {"api", "tracks", "analysis", "assist"},
    "documents": {"api", "json", "bundle", "tracks"},
    "jobs": {"api", "json", "bundle", "tracks", "analysis", "documents"},
}
# Folders on top of everything: programs, benchmarks and shared test fixtures may include any layer.
TOP = {"bench", "tools", "tests"}
# Test-only code may also draw on the developer programs (the gallery's pages are test fixtures too).
TEST_ONLY_FOLDERS = {"tests", "testing", "fuzz", "llvmpipe"}
TEST_ONLY_EXTRA = {"tools"}

# app/'s folders, bottom to top: a folder may include from the folders of a lower rank. A plain view (a folder
# of app/views/ other than common) includes no other view; a pane (a folder of app/panes/) lays out views and may
# also include another pane, as long as no two panes include each other, directly or round a cycle. Test-only
# code is free.
APP_RANKS = {
    "app/state": 0,
    "app/text": 1,
    "app/notices": 1,
    "app/views/common": 2,
    "app/views/*": 3,
    "app/panes/*": 4,
    "app/dialogs": 5,
    "app/page": 6,
    "app/shell": 7,
    "app": 8,
}
VIEWS_RANK = APP_RANKS["app/views/*"]
PANES_RANK = APP_RANKS["app/panes/*"]
# Folders whose subfolders each count as a folder of their own in app's order.
APP_GROUPS = {"views": VIEWS_RANK, "panes": PANES_RANK}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")
SKIPPED_DIRS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/(?:([^"/]+)/)?')
APP_INCLUDE = re.compile(r'^\s*#\s*include\s+"(app/[^"]+)"')


def is_test_only(parts):
    return any(part in TEST_ONLY_FOLDERS for part in parts[1:-1])


def engine_violation(parts, target_folder):
    """The two engine layers when an engine source includes from an engine folder its own must not use."""
    own = parts[1] if len(parts) > 2 else None
    if own is None or target_folder is None or own == target_folder or is_test_only(parts):
        return None
    if own in ENGINE_ALLOWED and target_folder in ENGINE_ALLOWED[own]:
        return None
    return f"engine/{own}", f"engine/{target_folder}"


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
                    elif own == "engine" and target == "engine":
                        inner = engine_violation(parts + [name], match.group(2))
                        if inner:
                            yield (os.path.relpath(path, root), number, *inner)


def app_folder(path):
    """The folder of app/'s order that a path below app/ belongs to: app/views/<view> for a view (common with
    its subfolders), app/panes/<pane> for a pane, the shell with its subfolders, else the first folder below
    app/ (app itself for a file at its top)."""
    parts = path.split("/")[:-1]
    if len(parts) >= 3 and parts[0] == "app" and parts[1] in APP_GROUPS:
        return "/".join(parts[:3])
    return "/".join(parts[:2])


def app_rank(folder):
    if folder in APP_RANKS:
        return APP_RANKS[folder]
    parts = folder.split("/")
    if len(parts) == 3 and parts[1] in APP_GROUPS:
        return APP_GROUPS[parts[1]]
    return None


def app_includes(root):
    """Yields (relative path, line number, own folder, included folder) for every include of one of app/'s
    folders by a product file of another."""
    app_root = os.path.join(root, "app")
    for folder, dirs, files in os.walk(app_root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and d not in TEST_ONLY_FOLDERS)
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            own = app_folder(rel)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = APP_INCLUDE.match(line)
                    if match:
                        target = app_folder(match.group(1))
                        if target != own:
                            yield rel, number, own, target


def app_violations(root):
    """Messages for includes against app/'s order and for include cycles between its folders."""
    messages = []
    edges = {}
    for path, number, own, target in app_includes(root):
        edges.setdefault(own, {}).setdefault(target, []).append(f"{path}:{number}")
        own_rank, target_rank = app_rank(own), app_rank(target)
        for folder, rank in ((own, own_rank), (target, target_rank)):
            if rank is None:
                messages.append(f"{path}:{number}: folder '{folder}' has no place in app's order (check_layers.py)")
        if own_rank is None or target_rank is None:
            continue
        if target_rank > own_rank or (target_rank == own_rank and own_rank != PANES_RANK):
            messages.append(f"{path}:{number}: folder '{own}' must not include from folder '{target}'")
    for cycle in include_cycles(edges):
        messages.append("include cycle between " + ", ".join(cycle) + ":")
        for own in cycle:
            for target in cycle:
                places = edges.get(own, {}).get(target, [])
                if places:
                    more = f" (and {len(places) - 1} more)" if len(places) > 1 else ""
                    messages.append(f"    {places[0]}: '{own}' includes from '{target}'{more}")
    return sorted(set(messages), key=messages.index)


def include_cycles(edges):
    """The groups of two or more folders that reach each other through includes (Tarjan's components)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(found)


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = list(violations(root))
    for path, number, own, target in found:
        print(f"{path}:{number}: layer '{own}' must not include from layer '{target}'")
    inner = app_violations(root) if os.path.isdir(os.path.join(root, "app")) else []
    for message in inner:
        print(message)
    return 1 if found or inner else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
