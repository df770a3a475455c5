"""The layer check on small trees: allowed includes pass, a planted include fails with its place and layers."""

import unittest

from tree_check import run_tree_check


def run_check(files):
    return run_tree_check("check_layers.py", files)


class LayerCheck(unittest.TestCase):
    def test_includes_down_the_order_pass(self):
        code, out = run_check({
            "base/check.h": "#pragma once\n",
            "platform/files/io.h": '#include "base/check.h"\n',
            "core/mixbus/patch.h": '#include "platform/files/io.h"\n#include <vector>\n',
            "engine/api/error.h": '#include "core/mixbus/patch.h"\n#include "base/check.h"\n',
            "toolkit/ui/ui.h": '#include "platform/files/io.h"\n',
            "app/main.cpp": '#include "engine/api/error.h"\n#include "toolkit/ui/ui.h"\n',
            "plugin/main.cpp": '#include "app/main.h"\n#include "raster/frame.h"\n',
            "bench/mixbus.cpp": '#include "plugin/main.h"\n',
            "raster/llvmpipe/fixtures.cpp": '#include "tools/kit_gallery/pages.h"\n',
            "core/tests/patch_test.cpp": '#include "base/test_support/allocation_counter.h"\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_a_planted_include_names_file_line_and_layers(self):
        cases = [
            ("base/numbers.h", '#pragma once\n#include "platform/files/io.h"\n', "base/numbers.h:2", "base", "platform"),
            ("core/fft/fft.cpp", '#include "engine/api/error.h"\n', "core/fft/fft.cpp:1", "core", "engine"),
            ("toolkit/paint/painter.cpp", '\n\n#include "core/mixbus/patch.h"\n', "toolkit/paint/painter.cpp:3",
             "toolkit", "core"),
            ("ui_kit/theme.h", '#  include "app/state.h"\n', "ui_kit/theme.h:1", "ui_kit", "app"),
            ("engine/service/demo.cpp", '#include "tools/kit_gallery/pages.h"\n', "engine/service/demo.cpp:1",
             "engine", "tools"),
        ]
        for path, text, place, own, target in cases:
            with self.subTest(path=path):
                code, out = run_check({"base/check.h": "", path: text})
                self.assertEqual(code, 1)
                self.assertIn(place, out)
                self.assertIn(f"layer '{own}' must not include from layer '{target}'", out)

    def test_system_and_unknown_folders_are_not_layers(self):
        code, out = run_check({
            "core/loudness/meter.cpp": '#include <gtest/gtest.h>\n#include "stb/stb_rect_pack.h"\n',
        })
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
