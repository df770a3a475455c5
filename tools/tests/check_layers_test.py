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
            "engine/analysis/pass.h": '#include "engine/api/error.h"\n#include "engine/analysis/frame.h"\n',
            "engine/jobs/export.cpp": '#include "engine/analysis/pass.h"\n#include "engine/documents/file.h"\n',
            "engine/jobs/tests/export_test.cpp": '#include "engine/audition/session.h"\n',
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
            ("engine/tracks/demo.cpp", '#include "tools/kit_gallery/pages.h"\n', "engine/tracks/demo.cpp:1",
             "engine", "tools"),
            ("engine/tracks/track.cpp", '#include "engine/analysis/pass.h"\n', "engine/tracks/track.cpp:1",
             "engine/tracks", "engine/analysis"),
            ("engine/json/text.cpp", '#include "engine/api/error.h"\n', "engine/json/text.cpp:1", "engine/json",
             "engine/api"),
            ("engine/mixing/desk.h", '#include "engine/api/error.h"\n', "engine/mixing/desk.h:1", "engine/mixing",
             "engine/api"),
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

    def test_app_folders_include_down_their_order(self):
        code, out = run_check({
            "app/state/page_state.h": '#include "engine/api/error.h"\n',
            "app/text/app_catalog.h": '#include "app/state/page_state.h"\n',
            "app/views/common/palette.h": '#include "app/text/app_catalog.h"\n',
            "app/views/common/controls/dial.h": '#include "app/views/common/palette.h"\n',
            "app/views/meters/meter.h": '#include "app/views/common/controls/dial.h"\n',
            "app/panes/plot/panel.cpp": '#include "app/views/meters/meter.h"\n',
            "app/panes/report/centre.cpp": '#include "app/panes/plot/panel.h"\n',
            "app/views/colour/tests/colour_test.cpp": '#include "app/panes/plot/panel.h"\n',
            "app/dialogs/sheets.cpp": '#include "app/panes/report/centre.h"\n',
            "app/page/studio_page.cpp": '#include "app/dialogs/sheets.h"\n',
            "app/shell/picker/chooser.cpp": '#include "app/shell/studio_state.h"\n#include "app/page/studio_page.h"\n',
            "app/views/meters/tests/meter_test.cpp": '#include "app/shell/studio_state.h"\n',
            "app/main.cpp": '#include "app/shell/program_window.h"\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_an_app_include_up_the_order_names_file_line_and_folders(self):
        cases = [
            ("app/state/page_state.h", '#include "app/views/plot/tabs.h"\n', "app/state", "app/views/plot"),
            ("app/text/names.cpp", '\n#include "app/notices/notices.h"\n', "app/text", "app/notices"),
            ("app/views/common/popup.h", '#include "app/views/menus/menus.h"\n', "app/views/common",
             "app/views/menus"),
            ("app/views/listen/chips.cpp", '#include "app/views/menus/menus.h"\n', "app/views/listen",
             "app/views/menus"),
            ("app/views/meters/meter.cpp", '#include "app/panes/plot/panel.h"\n', "app/views/meters",
             "app/panes/plot"),
            ("app/panes/plot/panel.cpp", '#include "app/dialogs/sheets.h"\n', "app/panes/plot", "app/dialogs"),
            ("app/dialogs/sheets.cpp", '#include "app/shell/picker/dialog_request.h"\n', "app/dialogs",
             "app/shell"),
        ]
        for path, text, own, target in cases:
            with self.subTest(path=path):
                code, out = run_check({path: text})
                self.assertEqual(code, 1)
                line = 2 if text.startswith("\n") else 1
                self.assertIn(f"{path}:{line}: folder '{own}' must not include from folder '{target}'", out)

    def test_panes_that_include_each_other_are_listed_as_a_cycle(self):
        code, out = run_check({
            "app/panes/plot/panel.cpp": '#include "app/panes/report/centre.h"\n',
            "app/panes/report/centre.cpp": '#include "app/panes/transport/bar.h"\n',
            "app/panes/transport/bar.cpp": '#include "app/panes/plot/panel.h"\n',
            "app/panes/title_bar/frame.cpp": '#include "app/panes/transport/bar.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("include cycle between app/panes/plot, app/panes/report, app/panes/transport:", out)
        self.assertIn("app/panes/report/centre.cpp:1: 'app/panes/report' includes from 'app/panes/transport'", out)
        self.assertNotIn("app/panes/title_bar", out)

    def test_a_new_app_folder_must_be_given_its_place(self):
        for path, folder in (("app/widgets/knob.cpp", "app/widgets"), ("app/panes/layout.cpp", "app/panes")):
            with self.subTest(path=path):
                code, out = run_check({path: '#include "app/state/page_state.h"\n'})
                self.assertEqual(code, 1)
                self.assertIn(f"folder '{folder}' has no place in app's order", out)


if __name__ == "__main__":
    unittest.main()
