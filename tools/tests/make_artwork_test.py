"""The artwork generator: two runs write identical files, pngcheck passes each, and Pillow reads the sizes
and colour types the program expects. The generator is named by the MAKE_ARTWORK environment variable."""

import os
import subprocess
import tempfile
import unittest

from PIL import Image

EXPECTED = {
    "mark.png": ((128, 128), "RGBA"),
    "orbit.png": ((1254, 1254), "RGB"),
    "ink.png": ((1254, 1254), "RGB"),
    "sleeves.png": ((1254, 1254), "RGB"),
}


class ArtworkGeneratorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runs = []
        for _ in range(2):
            folder = tempfile.TemporaryDirectory()
            cls.addClassCleanup(folder.cleanup)
            subprocess.run([os.environ["MAKE_ARTWORK"], folder.name], check=True)
            cls.runs.append(folder.name)

    def test_two_runs_write_identical_bytes(self):
        for name in EXPECTED:
            with open(os.path.join(self.runs[0], name), "rb") as first, \
                    open(os.path.join(self.runs[1], name), "rb") as second:
                self.assertEqual(first.read(), second.read(), name)

    def test_pngcheck_passes(self):
        for name in EXPECTED:
            result = subprocess.run(["pngcheck", os.path.join(self.runs[0], name)], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_sizes_and_colour_types(self):
        for name, (size, mode) in EXPECTED.items():
            with Image.open(os.path.join(self.runs[0], name)) as image:
                self.assertEqual((image.size, image.mode, image.info.get("interlace", 0)), (size, mode, 0), name)

    def test_a_missing_folder_fails_with_a_message(self):
        result = subprocess.run([os.environ["MAKE_ARTWORK"], "/nonexistent/folder"], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("cannot write", result.stderr)


if __name__ == "__main__":
    unittest.main()
