/*
 * Checks the text shortcut_label builds for a shortcut, first over a table of English cases and
 * then over three further languages and language::None, where modifier and key names can change
 * independently of each other.
 */
#include "ui_kit/button/shortcut_label.h"

#include <gtest/gtest.h>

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
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shortcut_label(language::English, c.shortcut), c.expected);
    }
}

TEST(ShortcutLabel, EachLanguageNamesItsKeys) {
    const KeyShortcut settings{Modifiers::with_ctrl(), Key::Comma};
    // The second and third flags are Ctrl and Shift held together, as the expected Strg+Umschalt
    // and Ctrl+Maj show.
    const KeyShortcut redo{{false, true, true, false, false}, Key::Z};
    const KeyShortcut play{Modifiers::none(), Key::Space};
    EXPECT_EQ(shortcut_label(language::German, settings), "Strg+Komma");
    EXPECT_EQ(shortcut_label(language::German, redo), "Strg+Umschalt+Z");
    EXPECT_EQ(shortcut_label(language::German, play), "Leertaste");
    EXPECT_EQ(shortcut_label(language::French, redo), "Ctrl+Maj+Z");
    // Only the key is translated here; the modifier stays Ctrl.
    EXPECT_EQ(shortcut_label(language::Japanese, settings), "Ctrl+カンマ");
    // Without a language the key still gets its English name.
    EXPECT_EQ(shortcut_label(language::None, play), "Space");
}

}  // namespace
}  // namespace veltrane::ui_kit
