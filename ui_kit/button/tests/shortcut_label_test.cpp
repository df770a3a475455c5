#include "ui_kit/button/shortcut_label.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

TEST(ShortcutLabel, KitArrowsAndKeysByName) {
    struct Case {
        KeyShortcut shortcut;
        const char* expected;
    };
    const Case cases[] = {
        {{Modifiers::with_ctrl(), Key::ArrowDown}, "Ctrl+\u2193"},
        {{Modifiers::none(), Key::ArrowDown}, "\u2193"},
        {{Modifiers::none(), Key::ArrowUp}, "\u2191"},
        {{Modifiers::none(), Key::ArrowLeft}, "\u2190"},
        {{Modifiers::none(), Key::ArrowRight}, "\u2192"},
        {{Modifiers::with_ctrl(), Key::S}, "Ctrl+S"},
        {{Modifiers::with_ctrl(), Key::F5}, "Ctrl+F5"},
        // Keys the toolkit writes as symbols are shown by name.
        {{Modifiers::with_ctrl(), Key::Comma}, "Ctrl+Comma"},
        {{Modifiers::none(), Key::Plus}, "Plus"},
    };
    toolkit::testing::Harness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shortcut_label(harness.context(), c.shortcut), c.expected);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
