"""The catalogue compiler on small files: good files give tables, each kind of fault stops it naming file, line and key."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make_catalog_tables.py")

BASE = b"# English\nwindow.close = Close\npage.summary = {start}\xe2\x80\x93{end} of {total}\n\naction.save = Save\n"


def run_compiler(translation):
    with tempfile.TemporaryDirectory() as root:
        base = os.path.join(root, "en.txt")
        de = os.path.join(root, "de.txt")
        output = os.path.join(root, "tables.cpp")
        with open(base, "wb") as f:
            f.write(BASE)
        with open(de, "wb") as f:
            f.write(translation)
        done = subprocess.run([sys.executable, SCRIPT, output, "ui_kit/i18n/kit_catalog_tables.h", "kit", base, de],
                              capture_output=True)
        source = None
        if os.path.exists(output):
            with open(output, encoding="utf-8") as f:
                source = f.read()
        return done.returncode, done.stderr.decode("utf-8").replace(root + os.sep, ""), source


class CatalogCompiler(unittest.TestCase):
    def test_good_files_become_tables_in_order(self):
        code, err, source = run_compiler(
            "window.close = Schließen\npage.summary = {start}–{end} von {total}\naction.save = \"Speichern\" \\ ok\n"
            .encode("utf-8"))
        self.assertEqual((code, err), (0, ""))
        self.assertIn('constexpr CatalogRow kBase[] = {\n    {"window.close", "Close"},', source)
        self.assertIn('{"action.save", "\\"Speichern\\" \\\\ ok"},', source)
        self.assertIn("{1, kTable1},", source)
        self.assertIn("std::span<const CatalogRow> kit_base_rows()", source)

    def test_each_fault_names_file_line_and_key(self):
        cases = [
            ("missing", b"window.close = Schliessen\naction.save = Speichern\n",
             "de.txt:2: key page.summary: missing"),
            ("unknown", b"window.close = A\npage.summary = B\naction.save = C\nextra.key = D\n",
             "de.txt:4: key extra.key: unknown"),
            ("repeated", b"window.close = A\nwindow.close = B\naction.save = C\n",
             "de.txt:2: key window.close: repeated (first on line 1)"),
            ("misplaced", b"page.summary = B\nwindow.close = A\naction.save = C\n",
             "de.txt:1: key page.summary: misplaced"),
            ("empty text", b"window.close = A\npage.summary =\naction.save = C\n",
             "de.txt:2: key page.summary: empty text"),
            ("blank text", b"window.close = A\npage.summary =   \naction.save = C\n",
             "de.txt:2: key page.summary: empty text"),
            ("not UTF-8", b"window.close = A\npage.summary = \xff\xfe\naction.save = C\n",
             "de.txt:2: key page.summary: bytes that are not UTF-8"),
            ("surrogate", b"window.close = \xed\xa0\x80\npage.summary = B\naction.save = C\n",
             "de.txt:1: key window.close: bytes that are not UTF-8"),
            ("no separator", b"window.close Schliessen\n", "de.txt:1: not a \"key = text\" row"),
        ]
        for what, translation, message in cases:
            with self.subTest(what):
                code, err, source = run_compiler(translation)
                self.assertEqual(code, 1)
                self.assertIn("error: " + message, err)
                self.assertIsNone(source)


if __name__ == "__main__":
    unittest.main()
