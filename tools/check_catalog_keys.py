#!/usr/bin/env python3
"""Checks that every literal key the code looks up in a text catalogue is a row of that catalogue's English base.

A missing key never fails at run time: the lookup shows the English text, or the key itself, in every language.
This check finds such gaps before anyone reads them. It reads the C++ sources below the root (tests and test
fixtures aside) and collects the string literals passed as the key of a catalogue lookup:

- `translate_app_text(language, "Key")` and `app_text(language, "Key")`: the application catalogue;
- `translate_kit_key(language, "key")`: the kit catalogue;
- `translate_text(catalogue, "key")`: the application catalogue when the catalogue's name says "app", the kit
  catalogue when it says "kit", the update window's catalogue in update/;
- a helper that passes its own `std::string_view` parameter on to one of those (`auto tr = [&](std::string_view
  key) { return translate_app_text(view.language, key); }`), called with a literal: in its own file, and
  everywhere when a header declares it.

Every literal in the key argument counts (both sides of `cond ? "On" : "Off"`). Prints one line per missing key,
"FILE:LINE: CATALOGUE catalogue has no row KEY", and exits 1; exits 0 when every key is there, 2 on a usage error.

    check_catalog_keys.py [ROOT]
"""

import os
import re
import sys

CATALOGUES = {
    "app": ("app/text/app_texts/en.txt", True),
    "kit": ("ui_kit/i18n/kit_texts/en.txt", False),
    "update": ("update/ui/update_texts/en.txt", False),
}
LOOKUPS = {"translate_app_text": "app", "app_text": "app", "translate_kit_key": "kit"}
SOURCE_FOLDERS = ("app", "ui_kit", "studio_kit", "update", "plugin", "tools")
SKIPPED_DIRS = {"build", ".git", "tests", "testing", "fuzz"}
SOURCE_SUFFIXES = (".h", ".cpp")

STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# A raw string, string or character literal: skipped whole when matching brackets.
QUOTED = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
CALL = re.compile(r"\b(\w+)\s*\(")
# A lambda or function taking `std::string_view NAME`: the helper's name and the parameter list.
HELPER_HEAD = re.compile(r"\b(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*\bstd::string_view\s+\w+[^()]*)\)[^;{()]*\{")


def base_keys(root, catalogue):
    path, keys_are_texts = CATALOGUES[catalogue]
    keys = set()
    with open(os.path.join(root, path), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not line.strip() or line.startswith("#"):
                continue
            keys.add(line if keys_are_texts else line.split(" = ", 1)[0])
    return keys


def unescape(body):
    """The text of a C++ string literal's body (the escapes the sources use)."""
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        kind = body[i + 1]
        if kind in "uU":
            width = 4 if kind == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + width], 16)))
            i += 2 + width
        elif kind == "x":
            digits = re.match(r"[0-9A-Fa-f]+", body[i + 2:]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
        else:
            out.append({"n": "\n", "t": "\t"}.get(kind, kind))
            i += 2
    return "".join(out)


def strip_comments(text):
    """The text with comments blanked (lines kept), string literals untouched."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
    return pattern.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else re.sub(r"[^\n]", " ", m.group(0)), text)


def call_arguments(text, open_paren):
    """The top-level arguments of the call whose "(" is at `open_paren`, as (start, text) pairs, and the end."""
    depth, start, args, i = 0, open_paren + 1, [], open_paren
    while i < len(text):
        c = text[i]
        if c in "\"'R":
            skipped = QUOTED.match(text, i)
            if skipped:
                i = skipped.end()
                continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append((start, text[start:i]))
                return args, i
        elif c == "," and depth == 1:
            args.append((start, text[start:i]))
            start = i + 1
        i += 1
    return args, len(text)


def catalogue_of_call(name, args, path, helpers):
    if name in LOOKUPS:
        return LOOKUPS[name]
    if name in helpers:
        return helpers[name]
    if name == "translate_text" and len(args) == 2:
        first = args[0][1]
        if "app" in first:
            return "app"
        if "kit" in first:
            return "kit"
        if path.startswith("update/"):
            return "update"
    return None


def find_helpers(text):
    """Helpers in `text` that pass their string_view parameter on as a lookup's key: name -> catalogue."""
    helpers = {}
    for head in HELPER_HEAD.finditer(text):
        name, parameters = head.group(1), head.group(2)
        if name in LOOKUPS or name in ("translate_text", "if", "while", "for", "switch"):
            continue
        params = re.findall(r"\bstd::string_view\s+(\w+)", parameters)
        body_end = call_arguments(text, head.end() - 1)[1]
        body = text[head.end():body_end]
        for call in CALL.finditer(body):
            args, _ = call_arguments(body, call.end() - 1)
            if not args or args[-1][1].strip() not in params:
                continue
            catalogue = catalogue_of_call(call.group(1), args, "", helpers)
            if catalogue:
                helpers[name] = catalogue
    return helpers


def sources(root):
    for top in SOURCE_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    with open(full, encoding="utf-8") as f:
                        yield os.path.relpath(full, root).replace(os.sep, "/"), strip_comments(f.read())


def literal_keys(root):
    """Yields (path, line, catalogue, key) for every literal key passed to a lookup."""
    files = dict(sources(root))
    shared = {}
    local = {}
    for path, text in files.items():
        local[path] = find_helpers(text)
        for name, catalogue in local[path].items():
            declared = any(p.endswith(".h") and re.search(rf"\b{name}\s*\([^()]*std::string_view", t)
                           for p, t in files.items())
            if declared and "::" not in name:
                shared[name] = catalogue
    for path, text in files.items():
        helpers = {**shared, **local[path]}
        for call in CALL.finditer(text):
            if call.group(1) not in helpers and call.group(1) not in LOOKUPS and call.group(1) != "translate_text":
                continue
            args, _ = call_arguments(text, call.end() - 1)
            catalogue = catalogue_of_call(call.group(1), args, path, helpers)
            if not catalogue or not args:
                continue
            start, key_argument = args[-1]
            for literal in STRING.finditer(key_argument):
                line = text.count("\n", 0, start + literal.start()) + 1
                yield path, line, catalogue, unescape(literal.group(1))


def main(argv):
    if len(argv) > 1:
        print("usage: check_catalog_keys.py [ROOT]", file=sys.stderr)
        return 2
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    keys = {name: base_keys(root, name) for name in CATALOGUES}
    missing = [(path, line, catalogue, key) for path, line, catalogue, key in literal_keys(root)
               if key not in keys[catalogue]]
    for path, line, catalogue, key in missing:
        print(f"{path}:{line}: {catalogue} catalogue has no row {key!r}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
