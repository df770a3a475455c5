"""Runs one of the tree checks in tools/ on a small tree of files made for the test."""

import os
import subprocess
import sys
import tempfile

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def run_tree_check(script, files):
    """Writes `files` (relative path -> text) into a fresh folder, runs tools/`script` on it and returns its exit
    status and output."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, os.path.join(TOOLS, script), root], capture_output=True, text=True)
        return done.returncode, done.stdout
