"""The test-name check on small trees: names two test files of one program both define fail with both places;
names that may repeat (aliases of one type, namespace aliases, local names, members, declarations) pass."""

import unittest

from tree_check import run_tree_check


def run_check(files):
    return run_tree_check("check_test_names.py", files)


def in_anonymous_namespace(body):
    return '#include "core/x.h"\n\nnamespace veltrane {\nnamespace {\n\n' + body + "\n}  // namespace\n}\n"


class TestNamesCheck(unittest.TestCase):
    def test_a_name_defined_twice_fails_with_both_places(self):
        cases = [
            ("constant", "constexpr float kRate = 48000.0f;", "constexpr double kRate = 44100.0;", "kRate"),
            ("struct", "struct Rig {\n    int a = 0;\n};", "struct Rig { float b; };", "Rig"),
            ("class template", "template <typename T> class Probe {};", "class Probe final {};", "Probe"),
            ("function", "float level(int x) {\n    return x;\n}", "float level(double y) { return y; }", "level"),
            ("function returning a template", "std::vector<int> ramp(int n) { return {}; }",
             "std::vector<float> ramp() { return {}; }", "ramp"),
            ("variable with braces", "const std::string kName{\"a\"};", "std::array<int, 2> kName{1, 2};", "kName"),
            ("aliases of two types", "using Sample = float;", "using Sample = double;", "Sample"),
            ("enum", "enum class Side { left, right };", "enum Side { up };", "Side"),
            ("gtest matcher", "MATCHER(IsQuiet, \"\") { return arg == 0; }",
             "MATCHER_P(IsQuiet, level, \"\") { return arg < level; }", "IsQuiet"),
            ("macro", "#define EXPECT_QUIET(x) EXPECT_EQ(x, 0)", "#define EXPECT_QUIET(x) EXPECT_TRUE(x)",
             "EXPECT_QUIET"),
        ]
        for label, first, second, name in cases:
            with self.subTest(label):
                code, out = run_check({
                    "core/mixbus/tests/meter_test.cpp": in_anonymous_namespace(first),
                    "core/tests/patch_test.cpp": "\n" + in_anonymous_namespace(second),
                })
                self.assertEqual(code, 1, out)
                self.assertIn(f"core tests: `{name}`", out)
                self.assertIn("core/mixbus/tests/meter_test.cpp:6", out)
                self.assertIn("core/tests/patch_test.cpp:7", out)

    def test_names_that_may_repeat_pass(self):
        shared = in_anonymous_namespace("\n".join([
            "namespace fs = std::filesystem;",
            "using P = ParamId;",
            "using veltrane::test_support::kNaN;",
            "using namespace std::chrono_literals;",
            "struct Forward;",
            "float declared_only(int x);",
            "int Fixture::count_ = 0;",
            "TEST(Meter, Reads) {\n    const int local = 1;\n    EXPECT_EQ(local, 1);\n}",
            "TEST_F(Fixture, Works) { float kept = 2; }",
            "class Rig {\n  public:\n    int member = 0;\n    void step() { int inner = 0; }\n};",
        ]))
        code, out = run_check({
            "core/mixbus/tests/meter_test.cpp": shared.replace("class Rig", "class MeterRig"),
            "core/tests/patch_test.cpp": shared.replace("class Rig", "class PatchRig"),
        })
        self.assertEqual((code, out), (0, ""))

    def test_names_in_namespaces_of_their_own_pass(self):
        def in_named(name, body):
            return "namespace veltrane::" + name + " {\n" + body + "\n}\n"
        body = "constexpr int kFrames = 64;\nstruct Rig {};"
        code, out = run_check({
            "core/tests/a_test.cpp": in_named("meter_tests", body),
            "core/tests/b_test.cpp": in_named("patch_tests", body),
        })
        self.assertEqual((code, out), (0, ""))
        code, out = run_check({
            "core/tests/a_test.cpp": in_named("meter_tests", body),
            "core/tests/b_test.cpp": in_named("meter_tests", "namespace {\n" + body + "\n}"),
        })
        self.assertEqual(code, 1)
        self.assertIn("core tests: `kFrames`", out)

    def test_each_program_is_checked_apart(self):
        same = in_anonymous_namespace("constexpr int kFrames = 64;")
        code, out = run_check({
            "core/tests/a_test.cpp": same,
            "engine/tests/b_test.cpp": same,
            "toolkit/tests/c_test.cpp": same,
            "toolkit/testing/tests/d_test.cpp": same,
        })
        self.assertEqual((code, out), (0, ""))
        code, out = run_check({"toolkit/tests/c_test.cpp": same, "toolkit/ui/tests/e_test.cpp": same})
        self.assertEqual(code, 1)
        self.assertIn("toolkit tests: `kFrames`", out)


class LibraryNamesCheck(unittest.TestCase):
    """A library's sources compile in batches too: their own file-scope names must be unique in the library."""

    LIBRARY = "veltrane_library(studio DEPS veltrane_base)\n"

    def test_a_helper_defined_twice_fails_with_both_places(self):
        cases = [
            ("constant in an anonymous namespace", "constexpr float kRadius = 4.0f;", "constexpr int kRadius = 2;",
             "kRadius"),
            ("helper function", "float ease(float t) { return t; }", "double ease(double t) {\n    return t;\n}",
             "ease"),
            ("type", "struct Record {};", "struct Record { int frame; };", "Record"),
        ]
        for label, first, second, name in cases:
            with self.subTest(label):
                code, out = run_check({
                    "studio/CMakeLists.txt": self.LIBRARY,
                    "studio/knob.cpp": in_anonymous_namespace(first),
                    "studio/meters/needle.cpp": "\n" + in_anonymous_namespace(second),
                })
                self.assertEqual(code, 1, out)
                self.assertIn(f"studio library: `{name}` is defined in more than one file: studio/knob.cpp:6, "
                              "studio/meters/needle.cpp:7", out)

    def test_static_functions_and_namespace_constants_count_as_file_scope(self):
        code, out = run_check({
            "studio/CMakeLists.txt": self.LIBRARY,
            "studio/a.cpp": "namespace veltrane {\nstatic int clamp_level(int x) { return x; }\n"
                            "constexpr int kRows = 3;\n}\n",
            "studio/b.cpp": "namespace veltrane {\nstatic int clamp_level(int y) { return y; }\n"
                            "constexpr int kRows = 4;\n}\n",
        })
        self.assertEqual(code, 1, out)
        self.assertIn("`clamp_level`", out)
        self.assertIn("`kRows`", out)

    def test_what_never_shares_a_batch_passes(self):
        helper = in_anonymous_namespace("constexpr int kRows = 3;\nint rows() { return kRows; }")
        code, out = run_check({
            # functions other files call, declared in headers, may overload one name across files
            "studio/CMakeLists.txt": self.LIBRARY,
            "studio/a.cpp": "namespace veltrane {\nvoid draw(const Knob& knob) {}\n}\n",
            "studio/b.cpp": "namespace veltrane {\nvoid draw(const Meter& meter) {\n}\n}\n",
            # the program's main, tests and fuzz targets are not the library's sources
            "studio/main.cpp": helper,
            "studio/tests/rows_test.cpp": helper,
            "studio/fuzz/rows_fuzz.cpp": helper,
            # a nested library is a library of its own, and so is each folder's
            "studio/testing/CMakeLists.txt": "veltrane_library(studio_testing DEPS veltrane_studio)\n",
            "studio/testing/rig.cpp": helper,
            "core/CMakeLists.txt": "veltrane_library(core DEPS veltrane_base)\n",
            "core/rows.cpp": helper,
            "studio/rows.cpp": helper,
        })
        self.assertEqual((code, out), (0, ""))

    def test_an_unbatched_library_or_source_is_left_out(self):
        helper = in_anonymous_namespace("constexpr int kRows = 3;")
        files = {"core/CMakeLists.txt": "veltrane_library(core UNBATCHED\n  DEPS veltrane_base)\n",
                 "core/a.cpp": helper, "core/b.cpp": helper}
        self.assertEqual(run_check(files), (0, ""))
        files["core/CMakeLists.txt"] = "veltrane_library(core\n  DEPS veltrane_base)\n"
        code, out = run_check(files)
        self.assertEqual(code, 1)
        self.assertIn("core library: `kRows`", out)
        files["core/CMakeLists.txt"] += ("set_source_files_properties(b.cpp PROPERTIES\n"
                                         "  SKIP_UNITY_BUILD_INCLUSION ON)\n")
        self.assertEqual(run_check(files), (0, ""))


if __name__ == "__main__":
    unittest.main()
