"""The catalogue compiler on small files: good files give tables, each kind of fault stops it naming file, line and key."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make_catalog_tables.py")

BASE = b"# English\nwindow.close = Close\npage.summary = {start}\xe2\x80\x93{end} of {total}\n\naction.save = Save\n"


# A catalogue keyed by its English texts.
TEXT_BASE = "# English\nLow cut\nOn\n\nCeiling = top\n".encode("utf-8")
TEXT_OPTIONS = ["--keys-are-texts", "--namespace", "veltrane"]


def run_compiler(translation, base_text=BASE, options=()):
    with tempfile.TemporaryDirectory() as root:
        base = os.path.join(root, "en.txt")
        de = os.path.join(root, "de.txt")
        output = os.path.join(root, "tables.cpp")
        with open(base, "wb") as f:
            f.write(base_text)
        with open(de, "wb") as f:
            f.write(translation)
        done = subprocess.run([sys.executable, SCRIPT, *options, output, "ui_kit/i18n/kit_catalog_tables.h", "kit",
                               base, de], capture_output=True)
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


    def test_text_keys_are_whole_english_lines(self):
        base = "# English\nLow cut\nOn\n".encode("utf-8")
        code, err, source = run_compiler("Low cut = Hochpass\nOn = Ein = an\n".encode("utf-8"), base, TEXT_OPTIONS)
        self.assertEqual((code, err), (0, ""))
        self.assertIn('{"Low cut", "Low cut"},', source)
        self.assertIn('{"Low cut", "Hochpass"},', source)
        self.assertIn('{"On", "Ein = an"},', source)
        self.assertIn("namespace veltrane {", source)

    def test_each_fault_of_text_keys_names_file_line_and_key(self):
        base = "Low cut\nOn\n".encode("utf-8")
        cases = [
            ("missing", base, b"Low cut = Hochpass\n", "de.txt:1: key On: missing"),
            ("misplaced", base, b"On = Ein\nLow cut = Hochpass\n", "de.txt:1: key On: misplaced"),
            ("unknown", base, b"Low cut = Hochpass\nOn = Ein\nOff = Aus\n", "de.txt:3: key Off: unknown"),
            ("empty text", base, b"Low cut =\nOn = Ein\n", "de.txt:1: key Low cut: empty text"),
            ("repeated in the base", b"On\nOn\n", b"On = Ein\n", "en.txt:2: key On: repeated"),
            ("separator in the base", TEXT_BASE, b"", 'en.txt:5: key Ceiling = top: a text key may not'),
            ("space around a base key", b"On \n", b"On = Ein\n", "en.txt:1: key On : a text key may not"),
            ("not UTF-8", base, b"Low cut = \xc3\nOn = Ein\n", "de.txt:1: key Low cut: bytes that are not UTF-8"),
        ]
        for what, base_text, translation, message in cases:
            with self.subTest(what):
                code, err, source = run_compiler(translation, base_text, TEXT_OPTIONS)
                self.assertEqual(code, 1)
                self.assertIn("error: " + message, err)
                self.assertIsNone(source)

    def test_bad_options_are_usage_errors(self):
        for options in (["--namespace", "bad name"], ["--unknown"]):
            with self.subTest(options):
                code, err, _ = run_compiler(b"", options=options)
                self.assertEqual(code, 2)
                self.assertIn("usage:", err)


if __name__ == "__main__":
    unittest.main()
