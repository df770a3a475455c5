#!/usr/bin/env python3
"""Writes the Chinese coverage lists of the decorative label fonts as a C++ source.

For each KEY=FONT argument, every Chinese character (CJK ideographs, their extensions and compatibility forms)
that the font's character map holds, read with fontconfig's fc-query, goes into the list of that key.

    make_label_coverage.py OUTPUT.cpp KEY=FONT...
"""

import subprocess
import sys

CHINESE = ((0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x3134F))


def chinese_characters(font_path):
    charset = subprocess.run(["fc-query", "--format=%{charset}", font_path], check=True, capture_output=True,
                             text=True).stdout
    found = []
    for token in charset.split():
        first, _, last = token.partition("-")
        for code in range(int(first, 16), int(last or first, 16) + 1):
            if any(lo <= code <= hi for lo, hi in CHINESE):
                found.append(code)
    return found


def main(argv):
    if len(argv) < 3 or any("=" not in arg for arg in argv[2:]):
        sys.stderr.write(__doc__)
        return 2
    rows = []
    for arg in argv[2:]:
        key, path = arg.split("=", 1)
        text = "".join("\\U%08x" % code for code in chinese_characters(path))
        rows.append('        {"%s", U"%s"},' % (key, text))
    with open(argv[1], "w", encoding="utf-8") as out:
        out.write("// Written by tools/make_label_coverage.py from the decorative font files.\n")
        out.write('#include "app/views/common/label_coverage.h"\n\n#include <array>\n#include <utility>\n\n')
        out.write("namespace veltrane {\n\nstd::u32string_view label_coverage(std::string_view key) {\n")
        out.write("    static constexpr std::array<std::pair<std::string_view, std::u32string_view>, %d> kLists = {{\n"
                  % len(rows))
        out.write("\n".join(rows) + "\n    }};\n")
        out.write("    for (const auto& [name, list] : kLists) {\n        if (name == key) return list;\n    }\n")
        out.write("    return {};\n}\n\n}  // namespace veltrane\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
