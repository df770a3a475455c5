"""The long-function check on small trees: lengths, names, the folders it leaves out and the C++ it must not
mistake for a function's end."""

import unittest

from tree_check import run_tree_check


def body(lines):
    """A function body of `lines` lines in all, braces included."""
    return "{\n" + "    step();\n" * (lines - 2) + "}\n"


def run_check(files):
    return run_tree_check("long_functions.py", files)


class LongFunctionCheck(unittest.TestCase):
    def test_a_function_over_80_lines_is_listed_with_place_and_name(self):
        code, out = run_check({
            "engine/pass.cpp": "namespace veltrane {\n\nint short_one() " + body(80) +
                               "\nvoid Pass::run(int frames) " + body(81) + "}\n",
        })
        self.assertEqual(code, 1)
        self.assertIn("  81  engine/pass.cpp:", out)
        self.assertIn("Pass::run", out)
        self.assertNotIn("short_one", out)

    def test_functions_are_listed_longest_first(self):
        code, out = run_check({
            "app/a.cpp": "void first() " + body(90),
            "app/b.cpp": "void second() " + body(120),
        })
        self.assertEqual(code, 1)
        self.assertLess(out.index("second"), out.index("first"))

    def test_tests_fuzz_bench_and_tools_are_left_out(self):
        long_one = "void long_one() " + body(200)
        code, out = run_check({
            "core/tests/meter_test.cpp": long_one,
            "ui_kit/testing/harness.cpp": long_one,
            "base/test_support/signals.h": long_one,
            "plugin/fuzz/state_fuzz.cpp": long_one,
            "bench/resample.cpp": long_one,
            "tools/kit_gallery/page.cpp": long_one,
            "tests/fixtures/maker.cpp": long_one,
            "build/generated/table.cpp": long_one,
        })
        self.assertEqual((code, out), (0, ""))

    def test_methods_in_a_class_body_carry_the_class_name(self):
        code, out = run_check({"toolkit/edit.h": "class TextEdit {\npublic:\n    void show() " + body(85) + "};\n"})
        self.assertEqual(code, 1)
        self.assertIn("TextEdit::show", out)

    def test_braces_that_open_no_function_body_are_not_mistaken_for_one(self):
        # Each case holds an 81-line function whose end the check must still find after the construct.
        cases = {
            "a default argument in braces": "void f(Options o = {}) " + body(81),
            "member initializers in braces": "Ring::Ring(int n) : size_{n}, mask_{n - 1} " + body(81),
            "an operator with = in its name": "bool operator==(A a, B b) " + body(3) + "void g() " + body(81),
            "a three-way comparison": "auto operator<=>(A a, B b) " + body(3) + "void g() " + body(81),
            "a macro call without a semicolon": "DECLARE_FONT(serif)\nDECLARE_FONT(sans)\nvoid g() " + body(81),
            "a braced initializer": "const int kTable[] = {1, 2, 3};\nvoid g() " + body(81),
            "a template header": "template <typename T, int N = 2>\nvoid g(T t) " + body(81),
        }
        for case, text in cases.items():
            with self.subTest(case=case):
                code, out = run_check({"core/unit.cpp": "namespace veltrane {\n" + text + "}\n"})
                self.assertEqual(code, 1)
                self.assertIn("  81  core/unit.cpp:", out)

    def test_a_short_tree_passes(self):
        code, out = run_check({"base/check.h": "#pragma once\ninline int one() { return 1; }\n"})
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
