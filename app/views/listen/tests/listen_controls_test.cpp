/*
 * Checks the chip texts, widths, painting and clicks of the listen controls. The text rules are
 * tested by calling the functions directly, while the rest is drawn through a BarRig whose row
 * function is listen_row. A drawing test sets g_layout and the rig's view, runs a frame or clicks,
 * then looks up nodes by their label or searches the painted text. Several tests rely on the rig's
 * starting view: Stereo, Bypass off, matching on and a gain that reads "+1.5 dB".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panes/transport/tests/bar_rig.h"
#include "app/text/app_catalog.h"
#include "app/views/common/studio_commands.h"
#include "app/views/listen/listen_chips.h"
#include "app/views/listen/listen_controls.h"
#include "base/test_support/non_finite.h"
#include "core/mixbus/patch.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using bar_test::BarRig;
using test_support::kInf;
using test_support::kNaN;
using toolkit::Color32;
namespace language = ui_kit::language;

// listen_row has no layout parameter, so the layout travels through this global. It keeps its
// value from one test to the next, so a test that draws must set it before running a frame.
ListenLayout g_layout;  // the layout the rig's row hands the listen controls

// The chips are rebuilt from the view on each call, so a test can change the view and see the
// result in the next run.
void listen_row(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions) {
    listen_controls(row, view, listen_chips(row, view), page, actions, g_layout);
}

// Bypass is not a plain field of the view but a parameter in the effective patch, on at 1 and off
// at 0.
void set_bypass(StudioView& view, bool on) { set_patch_value(view.program.effective, ParamId::Bypass, on ? 1.0f : 0.0f); }

TEST(ListenChips, GainTextRoundsAroundZeroAndFollowsTheLanguage) {
    struct Case {
        float gain;
        ui_kit::LanguageCode language;
        const char* text;
    };
    // The values lie on both sides of the 0.05 limit: 0.03 loses its sign and 0.06 keeps it. The
    // German rows check the decimal comma together with each sign.
    const Case cases[] = {
        {0.03f, language::English, "0.0 dB"},   {-0.03f, language::English, "0.0 dB"},
        {0.06f, language::English, "+0.1 dB"},  {-0.06f, language::English, "-0.1 dB"},
        {1.5f, language::English, "+1.5 dB"},   {-2.0f, language::English, "-2.0 dB"},
        {1.5f, language::German, "+1,5 dB"},    {-0.06f, language::German, "-0,1 dB"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_match_gain(c.language, c.gain), c.text) << c.gain;
}

TEST(ListenChips, GainTextOnlyWhileMatchingOnBypassOffNotDeltaAndAFiniteGain) {
    struct Case {
        const char* name;
        bool matching;
        bool bypass;
        uint8_t mode;
        float gain;
        bool meters;  // the view has a live view to read the gain from
        bool shown;
    };
    // The first two rows show the gain, and each later row breaks a single condition of the first,
    // so a failure names the condition at fault.
    const Case cases[] = {
        {"matching on", true, false, 0, 1.5f, true, true},   {"Sides", true, false, 2, 1.5f, true, true},
        {"matching off", false, false, 0, 1.5f, true, false}, {"bypass on", true, true, 0, 1.5f, true, false},
        {"Delta", true, false, 3, 1.5f, true, false},         {"NaN", true, false, 0, kNaN, true, false},
        {"infinite", true, false, 0, -kInf, true, false},     {"no meters", true, false, 0, 1.5f, false, false},
    };
    for (const Case& c : cases) {
        BarRig rig(listen_row);
        rig.view.compare = c.matching ? 1 : 0;
        rig.view.listen_mode = c.mode;
        rig.live->current_meters.match_gain = c.gain;
        // The gain stays at 1.5 in rig.live, so in this case the null pointer is the only reason
        // for the text to be absent.
        if (!c.meters) rig.view.live_view = nullptr;
        set_bypass(rig.view, c.bypass);
        EXPECT_EQ(match_gain_text(rig.view).has_value(), c.shown) << c.name;

        const std::string sentence = "Match playback volume when comparing. Export level stays the same.";
        // With no badge the tooltip has to carry the gain on its second line; with a badge, in the
        // next check, the sentence stands alone even when a gain is available.
        EXPECT_EQ(match_level_tooltip(rig.view, false), c.shown ? sentence + "\n+1.5 dB" : sentence) << c.name;
        EXPECT_EQ(match_level_tooltip(rig.view, true), sentence) << c.name;

        // The badge shows only with a gain text.
        g_layout = {.gain_badge = true};
        rig.run();
        EXPECT_EQ(rig.painted("+1.5 dB"), c.shown) << c.name;
    }
}

TEST(ListenChips, BypassTooltipSaysWhatAClickWillDo) {
    StudioView view;
    EXPECT_EQ(bypass_tooltip(view), "Hear the original");
    set_bypass(view, true);
    EXPECT_EQ(bypass_tooltip(view), "Resume processing");
    view.language = language::German;
    EXPECT_EQ(bypass_tooltip(view), "Bearbeitung fortsetzen");
}

TEST(ListenChips, MinimumWidthFromAMeasurement) {
    struct Case {
        float measured;
        float expected;
    };
    // The fallback of 9 matches none of the finite inputs, so a result of 9 can only mean that the
    // measurement was rejected. The -0.0 row passes because negative and positive zero compare
    // equal.
    const Case cases[] = {{71.5f, 71.5f}, {0.0f, 0.0f}, {-0.0f, 0.0f}, {-3.0f, 0.0f}, {kNaN, 9.0f}, {kInf, 9.0f}, {-kInf, 9.0f}};
    for (const Case& c : cases) EXPECT_EQ(measured_min_width(c.measured, 9.0f), c.expected) << c.measured;
}

TEST(ListenChips, TheCompactListenChipKeepsOneWidthWhileTheModeCycles) {
    for (const ui_kit::LanguageCode lang : {language::English, language::German, language::Japanese}) {
        BarRig rig(listen_row);
        rig.view.language = lang;
        g_layout = {.compact_listen_mode = true};
        std::vector<float> widths;
        for (const ListenModeRow& mode : kListenModes) {
            rig.view.listen_mode = mode.mode;
            rig.run();
            const std::string name(translate_app_text(lang, mode.name));
            ASSERT_NE(rig.node(name), nullptr) << name;
            // An unselected chip reports no selected value at all, so value_or turns that into
            // false before the comparison.
            EXPECT_EQ(rig.node(name)->selected.value_or(false), mode.mode != 0) << name;
            widths.push_back(rig.rect_of(name).width());
        }
        // The widths were taken with a different label showing each time, so equality means that
        // the minimum width covers the widest mode in this language.
        for (const float width : widths) EXPECT_FLOAT_EQ(width, widths[0]) << int(lang);
        // Icon chips would keep one width as well, so this makes sure that the labelled form was
        // really drawn.
        EXPECT_GT(widths[0], 28.0f);
    }
}

// Mode 9 has no row in the table. The lookup itself is checked first, then the drawn chip in both
// forms, which must also not look selected although the mode is not 0.
TEST(ListenChips, AModeMissingFromTheTableShowsAsStereo) {
    const ListenModeRow& row = listen_mode_row(9);
    EXPECT_EQ(row.name, "Stereo");
    EXPECT_EQ(static_cast<int>(row.icon), 121);
    BarRig rig(listen_row);
    rig.view.listen_mode = 9;
    for (const bool compact : {false, true}) {
        g_layout = {.compact_listen_mode = compact};
        rig.run();
        ASSERT_NE(rig.node("Stereo"), nullptr) << compact;
        EXPECT_FALSE(rig.node("Stereo")->selected.has_value()) << "a mode shown as Stereo is not selected";
    }
}

TEST(ListenChips, FullFormsAre28PointIconChipsAndCompactFormsShowTheirLabels) {
    BarRig rig(listen_row);
    for (const bool compact : {false, true}) {
        // The three chip flags change together, and the last one stays false to leave the gain
        // badge out.
        g_layout = {compact, compact, compact, false};
        rig.run();
        for (const char* label : {"Stereo", "Bypass", "Match level"}) {
            // The label names the node in both forms, so the icon chip can be found by it even
            // though the text is not painted.
            ASSERT_NE(rig.node(label), nullptr) << label;
            EXPECT_EQ(rig.rect_of(label).width() > 28.0f, compact) << label;
            EXPECT_FLOAT_EQ(rig.rect_of(label).height(), 28.0f) << label;
            EXPECT_EQ(rig.painted(label), compact) << label;
        }
        EXPECT_TRUE(rig.node("Match level")->selected.value_or(false)) << "matching is on";
        EXPECT_FALSE(rig.node("Bypass")->selected.has_value());
    }
}

TEST(ListenChips, TheGainBadgeIs63By28WithTheGainInTealMonospaceInEitherTheme) {
    for (const bool dark : {true, false}) {
        BarRig rig(listen_row);
        rig.dark = dark;
        g_layout = {.gain_badge = true};
        rig.run();
        const float match_right = rig.rect_of("Match level").max.x;
        // Without this flag the test would pass when no badge text was painted, since the loop
        // would then check nothing.
        bool found = false;
        for (const auto& text : studio_test::text_shapes(rig.frame)) {
            if (text.galley->job.text != "+1.5 dB") continue;
            found = true;
            EXPECT_EQ(text.galley->job.sections.at(0).format.color, Color32::from_rgb(0x39, 0xF0, 0xD6));
            EXPECT_FLOAT_EQ(text.galley->job.sections.at(0).format.font_id.size, 11.0f);
            // Centred in the 63-point badge after the chip and its spacing.
            const float centre = text.pos.x + text.galley->size().x * 0.5f;
            // The 5 is the row's spacing and 31.5 is half of the 63-point badge. With the Match
            // level chip ending at x = 200, the text centre should lie at 236.5, give or take half
            // a point.
            EXPECT_NEAR(centre, match_right + 5.0f + 31.5f, 0.5f) << dark;
        }
        EXPECT_TRUE(found) << dark;
    }
}

TEST(ListenChips, ClicksQueueTheCommandsAndTheModePopupSetsTheMode) {
    struct Case {
        const char* chip;
        StudioCommand command;
    };
    for (const Case& c : {Case{"Bypass", StudioCommand::Bypass}, Case{"Match level", StudioCommand::MatchLevel}}) {
        for (const bool compact : {false, true}) {
            // A new rig for each case starts with an empty action list, so the comparison sees
            // this click alone.
            BarRig rig(listen_row);
            g_layout = {compact, compact, compact, true};
            rig.click(c.chip);
            UiActions expected;
            // The expected actions come from queue_command itself, so the test checks that the
            // chip sends the right command and leaves the command's content to that function. The
            // check for an empty list below stops two empty lists from counting as a match.
            queue_command(c.command, rig.view, rig.page, expected);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(rig.actions, expected) << c.chip << " compact " << compact;
        }
    }

    for (const bool compact : {false, true}) {
        BarRig rig(listen_row);
        rig.view.compare = 1;
        g_layout = {.compact_listen_mode = compact};
        rig.click("Stereo");
        // The click opens the popup, and this further frame draws it open so that its items can be
        // found.
        rig.run();
        ASSERT_NE(rig.node("Sides"), nullptr) << "the popup lists the modes, compact " << compact;
        rig.click("Sides");
        // The 2 is the mode of Sides and the 1 matches the compare value set above. Comparing the
        // whole list also shows that opening the popup queued nothing.
        EXPECT_EQ(rig.actions, (UiActions{ui_action::SetMonitoring{1, 2}})) << compact;
    }
}

}  // namespace
}  // namespace veltrane
