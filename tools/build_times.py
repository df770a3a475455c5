#!/usr/bin/env python3
"""Sums the time of a build's steps by target and by top folder, from the build folder's .ninja_log.

Run it after a clean build without ccache (CCACHE_DISABLE=1), or the figures are cache look-ups. Each step's time
is its wall time, so a build whose jobs share the cores with others shows every step slower than it is alone:
compare shares, or builds made on an equally busy machine.

    build_times.py [--targets N] [BUILD_DIR]    (default: build; N targets listed, 25 unless told)
"""

import argparse
import collections
import os
import re
import sys

# CMake's objects sit in <folder>/CMakeFiles/<target>.dir/...; links and custom commands elsewhere.
OBJECT = re.compile(r"^(?:(?P<folder>.*?)/)?CMakeFiles/(?P<target>[^/]+)\.dir/")


def steps(log_path):
    """Yields (output, seconds) for the last run of every step in a ninja log (format 5). A step that makes several
    files (or one file under two spellings) has a line for each: it counts once, under its first relative name."""
    last = {}
    with open(log_path, encoding="utf-8") as log:
        header = log.readline()
        if not header.startswith("# ninja log v"):
            raise ValueError(f"{log_path} is not a ninja log")
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 5:
                last[fields[3]] = (int(fields[0]), int(fields[1]), fields[4])
    runs = {}
    for output, run in sorted(last.items(), key=lambda item: item[0].startswith("/")):
        runs.setdefault(run, output)
    return [(output, (end - start) / 1000.0) for (start, end, _), output in runs.items()]


def place(output):
    """(target, top folder) of a step's output; links are named by the file they make."""
    match = OBJECT.match(output)
    if match:
        folder = match.group("folder") or "."
        return match.group("target"), folder.split("/")[0]
    if output.startswith(("bin/", "lib/")):
        return "link " + os.path.basename(output), "(links)"
    top = output.split("/")[0] if "/" in output else ""
    return output, top or "(other)"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--targets", type=int, default=25)
    args = parser.parse_args(argv[1:])
    log_path = os.path.join(args.build_dir, ".ninja_log")
    if not os.path.exists(log_path):
        print(f"{log_path} is missing: build first", file=sys.stderr)
        return 2
    by_target = collections.Counter()
    by_folder = collections.Counter()
    count = 0
    for output, seconds in steps(log_path):
        target, folder = place(output)
        by_target[target] += seconds
        by_folder[folder] += seconds
        count += 1
    total = sum(by_folder.values())
    print(f"{count} steps, {total:.0f} s ({total / 60:.1f} min) of step time; on 2 cores about "
          f"{total / 120:.1f} min")
    for title, table, limit in (("folder", by_folder, None), ("target", by_target, args.targets)):
        print(f"\n{'seconds':>9} {'share':>6}  {title}")
        for name, seconds in table.most_common(limit):
            print(f"{seconds:9.1f} {100 * seconds / total:5.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
