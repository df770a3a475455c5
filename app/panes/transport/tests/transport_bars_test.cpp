/*
 * Draws the transport bar, the toolbar and their panels in a test harness and checks what they
 * show, how wide it is and which actions clicks push. `BarRig` carries most tests: set its view,
 * page or width, call `run`, then look up nodes by accessibility label or painted text in the last
 * frame. An element in its icon form keeps its label but paints no text, and the tests tell wide
 * from narrow by that or by its width. The fitting rule is tested by itself first, then through
 * both bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/panes/transport/fit_optional_widths.h"
#include "app/panes/transport/tests/bar_rig.h"
#include "app/panes/transport/toolbar.h"
#include "app/panes/transport/transport_bar.h"
#include "app/panes/transport/transport_panel.h"
#include "app/text/app_catalog.h"
#include "app/views/common/studio_commands.h"
#include "base/test_support/non_finite.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using bar_test::BarRig;
using test_support::kInf;
using test_support::kNaN;
using toolkit::Color32;
using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;

// Each case gives the room, the narrow and wide widths in order and the flags expected for them.
TEST(FitOptionalWidths, WideFormsFitInOrderAsAPrefix) {
    struct Case {
        const char* name;
        float available;
        std::vector<OptionalWidth> elements;
        std::vector<bool> fits;
    };
    // In "later cheaper one still off" the narrow forms take 10 of 35 and leave 25. The first wide
    // form costs 10 more, leaving 15; the second costs 30, leaving -15; the third needs only 1 but
    // starts below zero, so it stays narrow as well. Elements with a NaN, an infinite, a negative
    // or a reversed width turn off the whole row, even with 1000 points of room.
    const std::vector<Case> cases = {
        {"all fit", 100, {{10, 20}, {0, 30}, {5, 5}}, {true, true, true}},
        {"exactly", 50, {{10, 20}, {0, 30}}, {true, true}},
        {"second overflows", 49, {{10, 20}, {0, 30}, {0, 0}}, {true, false, false}},
        {"later cheaper one still off", 35, {{10, 20}, {0, 30}, {0, 1}}, {true, false, false}},
        {"narrow sum alone overflows", 5, {{10, 20}, {0, 0}}, {false, false}},
        {"negative room", -1, {{0, 0}, {0, 0}}, {false, false}},
        {"zero left fits", 3, {{0, 0}, {3, 3}}, {true, true}},
        {"negative zero left fits", -0.0f, {{0, 0}, {0, 0}}, {true, true}},
        {"non-finite room", kNaN, {{0, 0}}, {false}},
        {"NaN narrow", 1000, {{10, 20}, {kNaN, 30}}, {false, false}},
        {"infinite wide", 1000, {{10, kInf}, {0, 30}}, {false, false}},
        {"negative narrow", 1000, {{-1, 20}, {0, 30}}, {false, false}},
        {"narrow above wide", 1000, {{10, 20}, {31, 30}}, {false, false}},
        {"none", 10, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<bool> got;
        // Starts all true, so a flag the function fails to clear shows up in the cases that expect
        // false. A plain array is used because `std::vector<bool>` packs its bits and can't be
        // viewed as a span of bool. Eight entries cover the longest case, which has three
        // elements.
        bool flags[8] = {true, true, true, true, true, true, true, true};
        fit_optional_widths(c.available, c.elements, std::span<bool>(flags, c.elements.size()));
        for (size_t i = 0; i < c.elements.size(); ++i) got.push_back(flags[i]);
        EXPECT_EQ(got, c.fits) << c.name;
    }
    // Empty braces give six elements of zero width. With no room at all, zero is left after each
    // one, and zero counts as fitting. The size has to be written out, since it can't be deduced
    // from the braces.
    EXPECT_EQ(fit_optional_widths<6>(0.0f, {}), (std::array<bool, 6>{true, true, true, true, true, true}));
}

// What a transport frame drew: which optional elements have their wide form, and the strip's width.
struct TransportForms {
    // In the order in which the bar hands out wide forms, which is also the order of the values in
    // `forms`; the braces there fill the fields by position, so the two must change together.
    bool chips_labelled, match_compact, bypass_compact, mode_compact, badge;
    float strip;
};

TransportForms forms(const BarRig& rig) {
    // Wide forms are recognised by their painted text. The strip has no such text and is measured
    // by its accessibility label instead.
    return {rig.painted("Quiet"), rig.painted("Match level"), rig.painted("Bypass"), rig.painted("Stereo"),
            rig.painted("+1.5 dB"), rig.rect_of("Seek").width()};
}

TEST(TransportBar, ButtonsFollowPlayingSelectionAndRepeat) {
    struct Case {
        const char* name;
        bool playing;
        bool selection;
        bool repeat;
        const char* play;
        const char* loop;
        bool loop_selected;
        UiAction loop_action;
    };
    // A selection decides the loop button whatever repeat says: it looks selected, has the longer
    // label and clears the selection. Without one, the button shows and toggles repeat.
    const Case cases[] = {
        {"stopped", false, false, false, "Play", "Loop", false, ui_action::ToggleRepeat{}},
        {"playing, repeat on", true, false, true, "Pause", "Loop", true, ui_action::ToggleRepeat{}},
        {"a selection, repeat off", true, true, false, "Pause", "Leave the loop and keep playing", true,
         ui_action::SetSelection{std::nullopt}},
        {"a selection, repeat on", false, true, true, "Play", "Leave the loop and keep playing", true,
         ui_action::SetSelection{std::nullopt}},
    };
    for (const Case& c : cases) {
        BarRig rig(draw_transport_bar);
        rig.view.playing = c.playing;
        rig.view.repeat = c.repeat;
        if (c.selection) rig.view.selection = rig.analysis.loudest_passage;
        rig.run();
        // These assertions come before the nodes are dereferenced; a missing label ends the test
        // here instead of reading through null.
        ASSERT_NE(rig.node(c.play), nullptr) << c.name;
        ASSERT_NE(rig.node(c.loop), nullptr) << c.name;
        EXPECT_EQ(rig.node(c.play)->selected.value_or(false), c.playing) << c.name;
        // Stop must have no selected state at all, which is stricter than being unselected; for
        // Play and Loop a missing state is read as false.
        EXPECT_FALSE(rig.node("Stop")->selected.has_value()) << c.name;
        EXPECT_EQ(rig.node(c.loop)->selected.value_or(false), c.loop_selected) << c.name;
        // Three buttons at 2-point spacing, at least 42, 31 and 34 wide.
        const toolkit::Rect play = rig.rect_of(c.play), stop = rig.rect_of("Stop"), loop = rig.rect_of(c.loop);
        EXPECT_GE(play.width(), 42.0f);
        EXPECT_GE(stop.width(), 31.0f);
        EXPECT_GE(loop.width(), 34.0f);
        EXPECT_FLOAT_EQ(stop.min.x - play.max.x, 2.0f);
        EXPECT_FLOAT_EQ(loop.min.x - stop.max.x, 2.0f);

        for (const auto& [label, action] : {std::pair<std::string, UiAction>{c.play, ui_action::PlayPause{}},
                                            std::pair<std::string, UiAction>{"Stop", ui_action::Stop{}},
                                            std::pair<std::string, UiAction>{c.loop, c.loop_action}}) {
            // One rig serves all three buttons, so the previous button's action has to go first.
            // The actions are only collected and not applied to the view, so the labels stay valid
            // from click to click.
            rig.actions.clear();
            rig.click(label);
            EXPECT_EQ(rig.actions, UiActions{action}) << c.name << " " << label;
        }
    }
}

TEST(TransportBar, NarrowRowsGetIconFormsAndTheTimelineKeeps88Points) {
    BarRig rig(draw_transport_bar);
    rig.width = 420.0f;
    rig.run();
    const TransportForms f = forms(rig);
    EXPECT_FALSE(f.chips_labelled || f.match_compact || f.bypass_compact || f.mode_compact || f.badge);
    // At 420 points the strip is at its lower limit: the row's shortage is taken from the wide
    // forms and not from these 88 points.
    EXPECT_FLOAT_EQ(f.strip, 88.0f);
    // The labels are still found although no text is painted, and each chip is exactly 28 points
    // wide. The sweep over widths below relies on this figure to recognise an icon form.
    for (const char* chip : {"Stereo", "Bypass", "Match level", "Quiet", "Loud"})
        EXPECT_FLOAT_EQ(rig.rect_of(chip).width(), 28.0f) << chip;
}

TEST(TransportBar, WideRowsGetEveryWideFormAndTheRowFits) {
    BarRig rig(draw_transport_bar);
    rig.width = 1600.0f;
    rig.run();
    const TransportForms f = forms(rig);
    EXPECT_TRUE(f.chips_labelled && f.match_compact && f.bypass_compact && f.mode_compact && f.badge);
    EXPECT_GT(f.strip, 88.0f);
    // Checked over all responses of the frame, so an element that runs past the row's end is
    // caught whichever it is.
    EXPECT_LE(rig.drawn_right(), rig.width);
    // The badge takes its 63 points after the Match level chip and one spacing.
    EXPECT_GE(rig.drawn_right(), rig.rect_of("Match level").max.x + 5.0f + 63.0f);
    // Without a gain to show the badge keeps no room: the timeline takes it and the row still ends where the
    // reserve leaves it, two spacings and 12 points short of the row's end.
    for (const bool matching : {true, false}) {
        // Setting `compare` to 0 takes the badge away while the gain itself stays at 1.5.
        rig.view.compare = matching ? 1 : 0;
        rig.run();
        // For both states the row must end at 1600 - 10 - 12 = 1578, within half a point. If the
        // badge's room were left empty, the second pass would end further left.
        EXPECT_NEAR(rig.drawn_right(), rig.width - 2.0f * 5.0f - 12.0f, 0.5f) << matching;
    }
}

TEST(TransportBar, AcrossWidthsWideFormsComeInTheirOrderAndTheRowFitsWhileTheTimelineCanGive) {
    for (const ui_kit::LanguageCode lang : {ui_kit::language::English, ui_kit::language::German}) {
        BarRig rig(draw_transport_bar);
        rig.view.language = lang;
        // Starts again for each language, since labels of different lengths reach their wide forms
        // at different widths.
        int previous_count = 0;
        // Steps of 17 points visit 66 widths, from 380 to 1485.
        for (float width = 380.0f; width <= 1500.0f; width += 17.0f) {
            rig.width = width;
            rig.run();
            // Width is compared here instead of painted text: anything above the 28-point icon
            // form counts as wide, in either language.
            const bool chips = rig.rect_of(std::string(translate_app_text(lang, "Quiet"))).width() > 28.0f;
            const bool match = rig.rect_of(std::string(translate_app_text(lang, "Match level"))).width() > 28.0f;
            const bool bypass = rig.rect_of(std::string(translate_app_text(lang, "Bypass"))).width() > 28.0f;
            const bool mode = rig.rect_of(std::string(translate_app_text(lang, "Stereo"))).width() > 28.0f;
            const bool badge = rig.painted(lang == ui_kit::language::German ? "+1,5 dB" : "+1.5 dB");
            // Listed in fitting order. The count stops at the first narrow element and the loop
            // after it requires all later ones to be narrow too, so true, true, false, true, false
            // would give 2 and fail at element 3.
            const bool flags[] = {chips, match, bypass, mode, badge};
            int count = 0;
            while (count < 5 && flags[count]) ++count;
            for (int i = count; i < 5; ++i) EXPECT_FALSE(flags[i]) << width << " element " << i;
            EXPECT_GE(count, previous_count) << "a wider row never loses a wide form, " << width;
            previous_count = count;
            const float strip = rig.rect_of(std::string(translate_app_text(lang, "Seek"))).width();
            EXPECT_GE(strip, 88.0f) << width;
            // A strip at 88 points has nothing left to give, so a very narrow row may overrun its
            // width. As soon as the strip is wider than that, the row has to fit.
            if (strip > 88.0f) {
                EXPECT_LE(rig.drawn_right(), width + 0.01f) << width;
            }
        }
        // Makes sure the sweep reached the state with everything wide; otherwise the checks above
        // could pass on narrow rows alone.
        EXPECT_EQ(previous_count, 5) << int(lang);
    }
}

TEST(TransportBar, AJobThatCanBeCancelledReserves33PointsForItsCancelButton) {
    BarRig idle(draw_transport_bar), busy(draw_transport_bar);
    // Both rows are wide enough for the strip to stay above its 88-point limit. At that limit it
    // could not shrink, and the Cancel button's room would not show up in the difference measured
    // below.
    idle.width = busy.width = 1500.0f;
    busy.view.job_active = true;
    idle.run();
    busy.run();
    EXPECT_EQ(idle.node("Cancel"), nullptr);
    ASSERT_NE(busy.node("Cancel"), nullptr);
    EXPECT_LT(busy.rect_of("Cancel").max.x, busy.rect_of("Stereo").min.x) << "before the listen chips";
    EXPECT_FLOAT_EQ(idle.rect_of("Seek").width() - busy.rect_of("Seek").width(), 33.0f);
    busy.click("Cancel");
    EXPECT_EQ(busy.actions, UiActions{ui_action::CancelJob{}});
}

TEST(TransportBar, TheSeparatorIsA7By18LineInTheThemeColour) {
    for (const bool dark : {true, false}) {
        BarRig rig(draw_transport_bar);
        rig.dark = dark;
        rig.run();
        const Color32 colour = dark ? Color32::from_rgb(0x33, 0x38, 0x4B) : Color32::from_rgb(0xC8, 0xC7, 0xC7);
        int found = 0;
        // A row's spacing follows each item as it is placed: 2 after Loop, 5 after the separator.
        const float after_loop = rig.rect_of("Loop").max.x + 2.0f;
        for (const auto& line : only<toolkit::SegmentShape>(frame_shapes(rig.frame))) {
            // The row draws other lines too; the separator is told apart by its exact stroke, one
            // point wide in the theme's colour.
            if (line.stroke != toolkit::Stroke{1.0f, colour}) continue;
            ++found;
            // The separator's cell is 7 points wide and its line runs down the middle, 3.5 points
            // in.
            EXPECT_FLOAT_EQ(line.a.x, after_loop + 3.5f);
            EXPECT_FLOAT_EQ(line.b.x, line.a.x);
            EXPECT_FLOAT_EQ(line.b.y - line.a.y, 18.0f);
        }
        // Without this count the test would pass when no line matched, because the checks in the
        // loop would not run.
        EXPECT_EQ(found, 1) << dark;
    }
}

struct ToolbarState {
    // The cases below fill these flags by position, so reordering them changes what the cases mean
    // without a compile error.
    const char* name;
    bool live, hosted, reference, library_hidden, can_undo, can_redo, job_active, own_version_session;
};

TEST(Toolbar, ElementsEnabledAndSelectedStatesFollowTheView) {
    const ToolbarState states[] = {
        {"live, plain", true, false, false, false, true, false, false, false},
        {"hosted with a reference", false, true, true, false, false, true, false, false},
        {"library hidden, job running", true, false, true, true, true, true, true, false},
        {"own version in a session", false, true, true, true, false, false, false, true},
    };
    for (const ToolbarState& s : states) {
        BarRig rig(draw_toolbar);
        rig.view.live = s.live;
        rig.view.hosted = s.hosted;
        // The rig's own analysis serves as the reference, since these checks depend on one being
        // set and not on its contents. It lives in the rig, so the pointer stays valid for as long
        // as the view uses it.
        if (s.reference) rig.view.reference = &rig.analysis;
        rig.page.library_hidden = s.library_hidden;
        rig.view.program.can_undo = s.can_undo;
        rig.view.program.can_redo = s.can_redo;
        rig.view.job_active = s.job_active;
        // Both are needed for this state: proposals mark the session, and `my_version` says that
        // the listener's own version is chosen. Match tone is then shown but disabled.
        if (s.own_version_session) {
            rig.view.proposals = ProposalsView{};
            rig.view.my_version = true;
        }
        rig.run();
        EXPECT_EQ(rig.node("Stop") != nullptr, s.live) << s.name;
        ASSERT_NE(rig.node("Presets"), nullptr) << s.name;
        EXPECT_EQ(rig.node("Presets")->selected.value_or(false), !s.library_hidden) << s.name;
        EXPECT_EQ(rig.node("Undo")->enabled, s.can_undo) << s.name;
        EXPECT_EQ(rig.node("Redo")->enabled, s.can_redo) << s.name;
        EXPECT_EQ(rig.node("Save preset") != nullptr, s.library_hidden) << s.name;
        EXPECT_EQ(rig.node("Reference")->enabled, !s.job_active) << s.name;
        EXPECT_EQ(rig.node("Reference")->selected.value_or(false), s.reference) << s.name;
        EXPECT_EQ(rig.node("Match tone") != nullptr, s.reference) << s.name;
        // The button exists only with a reference, so its enabled state can't be read without one.
        if (s.reference) {
            EXPECT_EQ(rig.node("Match tone")->enabled, !s.own_version_session) << s.name;
        }
        EXPECT_NE(rig.node("Match level"), nullptr) << s.name;
        EXPECT_EQ(rig.node("Cancel"), nullptr) << "the toolbar has no Cancel button, " << s.name;

        int separators = 0;
        for (const auto& line : only<toolkit::SegmentShape>(frame_shapes(rig.frame)))
            separators += line.stroke == toolkit::Stroke{1.0f, Color32::from_rgb(0x33, 0x38, 0x4B)};
        // Both separators have the same stroke, so counting is enough: a hosted toolbar draws one
        // more. The rig is dark by default, hence the single colour.
        EXPECT_EQ(separators, s.hosted ? 2 : 1) << s.name;
        // Undo and Redo sit between Presets and the second separator, in that order.
        EXPECT_LT(rig.rect_of("Presets").max.x, rig.rect_of("Undo").min.x);
        EXPECT_LT(rig.rect_of("Undo").max.x, rig.rect_of("Redo").min.x);
    }
}

TEST(Toolbar, ClicksPushTheirActionsAndPresetsFlipsTheLibraryAtOnce) {
    struct Case {
        const char* element;
        bool can_undo;
        std::optional<StudioCommand> command;  // none: the action below
        UiActions direct;
    };
    // The second Undo row clicks a disabled button, so neither a command nor an action is
    // expected.
    const Case cases[] = {
        {"Stop", true, std::nullopt, {ui_action::Stop{}}},
        {"Undo", true, StudioCommand::Undo, {}},
        {"Undo", false, std::nullopt, {}},
        {"Redo", true, StudioCommand::Redo, {}},
        {"Save preset", true, StudioCommand::SavePreset, {}},
        {"Reference", true, StudioCommand::OpenReference, {}},
        {"Match tone", true, std::nullopt, {ui_action::MatchTone{}}},
    };
    for (const Case& c : cases) {
        BarRig rig(draw_toolbar);
        // Puts every element of the table on the row at once: Stop needs live input, Match tone a
        // reference and Save preset a hidden library.
        rig.view.live = true;
        rig.view.reference = &rig.analysis;
        rig.view.program.can_undo = c.can_undo;
        rig.view.program.can_redo = true;
        rig.page.library_hidden = true;
        rig.click(c.element);
        UiActions expected = c.direct;
        // The expected actions come from `queue_command` itself, so the test checks that the
        // button runs the command without repeating which actions that command stands for.
        if (c.command) queue_command(*c.command, rig.view, rig.page, expected);
        EXPECT_EQ(rig.actions, expected) << c.element << " can undo " << c.can_undo;
    }

    BarRig rig(draw_toolbar);
    // The rig starts with the library shown. `click` draws one frame to find the button and a
    // second with the click, and it is this second frame that the checks look at.
    rig.click("Presets");
    EXPECT_TRUE(rig.page.library_hidden);
    EXPECT_TRUE(rig.actions.empty());
    EXPECT_NE(rig.node("Save preset"), nullptr) << "the Save preset button shows in the frame of the click";
    rig.click("Presets");
    EXPECT_FALSE(rig.page.library_hidden);
}

TEST(Toolbar, WideFormsFitTheRowAndWithoutAReferenceMatchToneTakesNoRoom) {
    struct Case {
        float width;
        bool reference;
        bool all_wide;
    };
    // One width far above and one far below what the wide forms need, each with and without a
    // reference, so no case depends on an exact threshold.
    for (const Case& c : {Case{1400, true, true}, Case{1400, false, true}, Case{380, true, false}, Case{380, false, false}}) {
        BarRig rig(draw_toolbar);
        rig.view.live = true;
        rig.width = c.width;
        if (c.reference) rig.view.reference = &rig.analysis;
        rig.run();
        for (const char* text : {"Match level", "Bypass", "Stereo", "Reference", "+1.5 dB"})
            EXPECT_EQ(rig.painted(text), c.all_wide) << text << " at " << c.width;
        EXPECT_EQ(rig.painted("Match tone"), c.all_wide && c.reference) << c.width;
        // Holds at both widths: in a narrow row Match tone loses its text but keeps its node, and
        // without a reference it has none.
        EXPECT_EQ(rig.node("Match tone") != nullptr, c.reference);
        if (c.all_wide) {
            EXPECT_LE(rig.drawn_right(), c.width) << c.reference;
        }
    }
    // The narrowest row at which everything is wide: the Match tone pair and its spacing count only with a
    // reference.
    auto widest_needed = [](bool reference) {
        BarRig rig(draw_toolbar);
        if (reference) rig.view.reference = &rig.analysis;
        // Goes up one point at a time, so the width returned is the first that shows the badge,
        // accurate to a point.
        for (float width = 500.0f; width <= 1400.0f; width += 1.0f) {
            rig.width = width;
            rig.run();
            if (rig.painted("+1.5 dB")) return width;
        }
        // Zero means that the badge did not appear in the whole range; the checks below fail on it
        // for either call.
        return 0.0f;
    };
    const float without = widest_needed(false), with = widest_needed(true);
    EXPECT_GT(without, 0.0f);
    // More than 28 + 5 = 33 points: the icon form and one spacing would account for 33 alone, and
    // the wide form has to need more.
    EXPECT_GT(with, without + 28.0f + 5.0f) << "a reference adds Match tone and one spacing";
}

TEST(TransportPanel, A44PointPanelWithItsFillHoldsTheToolbarDuringLiveInputElseTheTransportBar) {
    for (const bool dark : {true, false}) {
        for (const bool live : {false, true}) {
            BarRig rig(draw_transport_bar);
            rig.view.live = live;
            // Bypasses `BarRig::run` and its bar, because the panel itself chooses what to draw.
            // Storing the result in `rig.frame` lets the rig's lookups work on it.
            rig.frame = rig.harness.run([&](toolkit::Context& ctx) {
                ui_kit::install_theme(dark ? ui_kit::dark_theme() : ui_kit::light_theme(), ctx, false);
                toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 700}}));
                show_transport_panel(root, rig.view, rig.page, rig.actions);
            });
            const toolkit::Response* panel = rig.frame.response(toolkit::WidgetId::from_text("vlt.transport"));
            ASSERT_NE(panel, nullptr);
            EXPECT_FLOAT_EQ(panel->rect.min.y, 0.0f);
            EXPECT_FLOAT_EQ(panel->rect.height(), 44.0f);
            const Color32 fill = dark ? Color32::from_rgb(0x12, 0x15, 0x20) : Color32::from_rgb(0xF1, 0xF0, 0xED);
            bool filled = false;
            // The fill must have exactly the panel's rectangle; a smaller shape in the same colour
            // doesn't count.
            for (const auto& rect : only<toolkit::RectShape>(frame_shapes(rig.frame)))
                filled |= rect.rect == panel->rect && rect.fill == fill;
            EXPECT_TRUE(filled) << dark;
            const char* first = live ? "Stop" : "Play";
            ASSERT_NE(rig.node(first), nullptr) << live;
            // Presets tells the two bars apart: the transport bar has a Stop button as well, so
            // finding Stop would not prove that the toolbar was drawn.
            EXPECT_EQ(rig.node("Presets") != nullptr, live);
            EXPECT_FLOAT_EQ(rig.rect_of(first).min.x, 14.0f) << "the panel's 14-point margin";
            // Half of the panel's 44 points.
            EXPECT_FLOAT_EQ(toolkit::rect_center(rig.rect_of(first)).y, 22.0f) << "centred in the bar";
        }
    }
}

TEST(TransportPanel, TheStatusBarPanelIsA29PointFootUnderItsOwnIdWithATopBorder) {
    for (const bool dark : {true, false}) {
        toolkit::testing::Harness harness;
        const ui_kit::KitTheme theme = dark ? ui_kit::dark_theme() : ui_kit::light_theme();
        // Declared outside the frame's lambda so that the response returned by the panel can be
        // compared, after the run, with the one recorded under its id.
        toolkit::Response answered;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            ui_kit::install_theme(theme, ctx, false);
            toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, {900, 600}}));
            StatusBarSpec spec{"veltrane-statusbar", {}};
            spec.status.message = "Ready";
            spec.status.right_text = "48 kHz · 10.7 ms";
            answered = show_status_bar_panel(root, spec);
        });
        const toolkit::Response* panel = frame.response(toolkit::WidgetId::from_text("veltrane-statusbar"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(answered.rect, panel->rect);
        EXPECT_FLOAT_EQ(panel->rect.height(), 29.0f);
        // Compared with the harness's screen and not with the root's 600 points, so the root's
        // bottom edge has to agree with the screen's.
        EXPECT_FLOAT_EQ(panel->rect.max.y, harness.base_input().screen_rect.max.y);
        EXPECT_TRUE(studio_test::shows(frame, "Ready"));
        // Two separate flags, because the border is a line and the fill a rectangle; both have to
        // be found. The line must span the panel from edge to edge, and its height may be off by
        // half a point, as for a one-point line drawn through the middle of its row.
        bool top_line = false, filled = false;
        for (const auto& line : only<toolkit::SegmentShape>(frame_shapes(frame)))
            top_line |= line.stroke == toolkit::Stroke{1.0f, theme.border} && line.a.x == panel->rect.min.x &&
                        line.b.x == panel->rect.max.x && std::abs(line.a.y - panel->rect.min.y) <= 0.5f;
        for (const auto& rect : only<toolkit::RectShape>(frame_shapes(frame)))
            filled |= rect.rect == panel->rect && rect.fill == theme.surface;
        EXPECT_TRUE(top_line && filled) << dark;
    }
}

}  // namespace
}  // namespace veltrane
