"""The catalogue key check on small trees: keys the catalogues hold pass, a key missing from its catalogue's
English base fails with its place, whichever way the code looks it up."""

import unittest

from tree_check import run_tree_check

CATALOGUES = {
    "app/text/app_texts/en.txt": "# header\nOriginal\nCustom\nOn\nOff\nKeyboard shortcuts\n",
    "ui_kit/i18n/kit_texts/en.txt": "# header\nwindow.close = Close\nmenu.help = Help\n",
    "update/ui/update_texts/en.txt": "update.title = Software Update\n",
}


def run_check(code):
    return run_tree_check("check_catalog_keys.py", {**CATALOGUES, **code})


class CatalogKeyCheck(unittest.TestCase):
    def test_keys_the_catalogues_hold_pass(self):
        code, out = run_check({
            "app/views/names.cpp": 'auto a = translate_app_text(code, original ? "Original" : "Custom");\n'
                                   'auto b = app_text(language,\n    "On");\n',
            "ui_kit/shell/close.cpp": 'auto c = translate_kit_key(code, "window.close");\n'
                                      '// translate_kit_key(code, "not.a.key") in a comment is no lookup\n',
            "ui_kit/menu/menus.cpp": 'auto d = translate_text(app_catalog, "Keyboard shortcuts");\n'
                                     'auto e = translate_text(kit, "menu.help");\n',
            "update/ui/window.cpp": 'auto f = translate_text(catalog, "update.title");\n',
            "app/views/tests/names_test.cpp": 'auto g = app_text(language, "Only in a test");\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_a_missing_key_names_file_line_and_catalogue(self):
        cases = [
            ("app/views/a.cpp", 'x = translate_app_text(code, "Keyboard shortcut");\n', "app/views/a.cpp:1",
             "app", "Keyboard shortcut"),
            ("app/views/b.cpp", '\ny = app_text(code, on ? "On" : "Of");\n', "app/views/b.cpp:2", "app", "Of"),
            ("ui_kit/menu/c.cpp", 'z = translate_text(app_catalog,\n  "Shortcuts");\n', "ui_kit/menu/c.cpp:2",
             "app", "Shortcuts"),
            ("ui_kit/d.cpp", 'w = translate_kit_key(code, "window.closed");\n', "ui_kit/d.cpp:1", "kit",
             "window.closed"),
            ("update/ui/e.cpp", 'v = translate_text(catalog, "update.titel");\n', "update/ui/e.cpp:1", "update",
             "update.titel"),
            ("app/views/f.cpp", 'const auto tr = [&](std::string_view key) { return translate_app_text(lang, key); };\n'
                                'auto s = tr("Orignal");\n', "app/views/f.cpp:2", "app", "Orignal"),
            ("app/views/g.cpp", 'std::string text(LanguageCode language, std::string_view key) {\n'
                                '    return std::string(translate_kit_key(language, key));\n}\n'
                                'auto t = text(code, "menu.halp");\n', "app/views/g.cpp:4", "kit", "menu.halp"),
        ]
        for path, text, place, catalogue, key in cases:
            with self.subTest(path=path):
                code, out = run_check({path: text})
                self.assertEqual(code, 1)
                self.assertEqual(out, f"{place}: {catalogue} catalogue has no row {key!r}\n")

    def test_a_helper_declared_in_a_header_counts_everywhere(self):
        code, out = run_check({
            "ui_kit/select/parts.h": "std::string kit_text(Context& ctx, std::string_view key);\n",
            "ui_kit/select/parts.cpp": "std::string kit_text(Context& ctx, std::string_view key) {\n"
                                       "    return std::string(translate_kit_key(active_language(ctx), key));\n}\n",
            "ui_kit/select/popup.cpp": 'auto u = kit_text(ctx, "select.none");\n',
        })
        self.assertEqual((code, out), (1, "ui_kit/select/popup.cpp:1: kit catalogue has no row 'select.none'\n"))

    def test_escapes_in_a_key_are_read_as_the_text(self):
        code, out = run_check({
            "ui_kit/h.cpp": 'a = translate_kit_key(code, "window.clos\\u0065");\n'
                            'b = translate_kit_key(code, "menu.help\\u2026");\n',
        })
        self.assertEqual((code, out), (1, "ui_kit/h.cpp:2: kit catalogue has no row 'menu.help…'\n"))


if __name__ == "__main__":
    unittest.main()
