/*
 * Runs draw_timeline in simulated frames and checks the shapes, accessible nodes and actions that
 * come out; the last two tests call timeline_strip and timeline_milliseconds directly, without a
 * frame. TimelineRig keeps the view and the actions between frames but never applies an action to
 * the view, so a seek or a chip click leaves position and selection as the test set them. Pointer
 * positions come from the last frame's rectangles, so a frame must run before a test can aim.
 * Actions pile up until a test clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/testing/studio_test_support.h"
#include "app/testing/timeline_fixture.h"
#include "app/text/app_catalog.h"
#include "app/views/timeline/timeline.h"
#include "base/test_support/non_finite.h"
#include "toolkit/ui/rect_ops.h"

namespace veltrane::app {
namespace {

using toolkit::Color32;
using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Rect;
using toolkit::Vec2;
using toolkit::testing::button_down;
using toolkit::testing::button_up;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using ui_kit::testing::only;
namespace language = ui_kit::language;

using veltrane::test_support::kNaN;
// The expected readout colours while playing and while stopped. The readout test looks for one and
// also requires that the other is absent.
const Color32 kPlaying = Color32::from_rgb(0x39, 0xF0, 0xD6);
const Color32 kStopped = Color32::from_rgb(0xF3, 0xF2, 0xEE);

// A timeline 300 points wide in a 900 × 60 row, frame after frame, collecting its actions.
struct TimelineRig {
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult frame;
    TrackAnalysis analysis = app_testing::timeline_fixture_analysis();
    StudioView view;
    UiActions actions;
    bool icon_chips = false;
    bool dark = true;

    TimelineRig() {
        // Points into the rig itself, so a copied rig would still read the first one's analysis.
        // Position 0.25 of 200 s is 50 s, which gives the 00:50.0 / 03:20.0 in the expected
        // labels.
        view.analysis = &analysis;
        view.duration = 200.0f;
        view.position = 0.25f;
    }
    void run(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // Installed in each frame from the rig's current flag, so a test can set `dark` after
            // construction and before its run.
            ui_kit::install_theme(dark ? ui_kit::dark_theme() : ui_kit::light_theme(), ctx, false);
            toolkit::Ui row(ctx, toolkit::UiOptions::at({{0, 0}, {900, 60}}, toolkit::Layout::left_to_right()));
            draw_timeline(row, view, actions, 300.0f, icon_chips);
        });
    }
    // A missing label is recorded as a failure and answered with an empty response, so the test
    // carries on without a null pointer. That response is static because the function returns a
    // reference.
    const toolkit::Response& widget(const std::string& label) const {
        const toolkit::AccessNode* node = studio_test::node_labelled(frame, label);
        EXPECT_NE(node, nullptr) << label;
        static const toolkit::Response none;
        const toolkit::Response* response = node ? frame.response(node->id) : nullptr;
        return response ? *response : none;
    }
    // Looked up by the translated label, so the strip is also found when the view's language is
    // German.
    Rect strip() const { return widget(std::string(translate_app_text(view.language, "Seek"))).rect; }
    // The x of a fraction of the strip's lane, which is inset by 2 points on either side.
    float lane_x(float fraction) const { return strip().min.x + 2.0f + fraction * (strip().width() - 4.0f); }
    float strip_y() const { return toolkit::rect_center(strip()).y; }
    std::vector<toolkit::SegmentShape> lines() const { return only<toolkit::SegmentShape>(ui_kit::testing::frame_shapes(frame)); }
};

TEST(Timeline, ReadoutBoxTextsDividerAndLabel) {
    struct Case {
        bool playing;
        ui_kit::LanguageCode lang;
        const char* label;
        Color32 digits;
    };
    // The label carries the times, so each case also checks the decimal separator: a point in
    // English, a comma in German.
    const Case cases[] = {
        {false, language::English, "Playback position  00:50.0 / 03:20.0", kStopped},
        {true, language::German, "Wiedergabeposition  00:50,0 / 03:20,0", kPlaying},
    };
    for (const Case& c : cases) {
        TimelineRig rig;
        rig.view.playing = c.playing;
        rig.view.language = c.lang;
        rig.run();
        // This lookup is the check of the accessible text as well, since widget() fails when no
        // node has exactly this label.
        const Rect box = rig.widget(c.label).rect;
        EXPECT_FLOAT_EQ(box.width(), 79.0f);
        EXPECT_FLOAT_EQ(box.height(), 32.0f);
        // One recessed frame around the readout and the 300-point strip after it.
        const auto rects = only<toolkit::RectShape>(ui_kit::testing::frame_shapes(rig.frame));
        // The frame reaches 2 points above and below the 32-point box, 36 in all, and is 79 + 300
        // + 9 = 388 points wide.
        const Rect frame{{box.min.x, box.min.y - 2.0f}, {box.max.x + 300.0f + 9.0f, box.min.y + 34.0f}};
        EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const toolkit::RectShape& r) {
            return r.rect == frame && r.fill == Color32::from_rgb(0x05, 0x06, 0x07);
        }));
        EXPECT_LE(rig.strip().max.x, frame.max.x);
        // The position in lit segments of the readout colour, never in text.
        const auto paths = only<toolkit::PathShape>(ui_kit::testing::frame_shapes(rig.frame));
        EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const auto& p) { return p.fill == c.digits; })) << c.label;
        const Color32 other = c.playing ? kStopped : kPlaying;
        // Catches a readout that draws some of its segments in the colour of the other state.
        EXPECT_FALSE(std::any_of(paths.begin(), paths.end(), [&](const auto& p) { return p.fill == other; })) << c.label;
        // The German comma draws its tail.
        const auto lines = rig.lines();
        // Compared as a truth value so that both directions count: German must have a line in the
        // digits' colour and English must have none.
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.stroke.color == c.digits; }),
                  c.lang == language::German);
        // The duration under it in 10-point monospace.
        const auto texts = studio_test::text_shapes(rig.frame);
        // Either separator is accepted here; the label lookup above already ties the separator to
        // the language.
        const auto duration = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
            return t.galley->job.text == "03:20.0" || t.galley->job.text == "03:20,0";
        });
        // Must stop the test, because the lines below dereference the iterator.
        ASSERT_NE(duration, texts.end());
        EXPECT_EQ(duration->galley->job.sections.at(0).format.color, Color32::from_rgb(0x91, 0xA3, 0xA6));
        EXPECT_FLOAT_EQ(duration->galley->job.sections.at(0).format.font_id.size, 10.0f);
        EXPECT_EQ(duration->galley->job.sections.at(0).format.font_id.family.kind, toolkit::FontFamily::Kind::Monospace);
        // The divider at the readout's right edge.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const toolkit::SegmentShape& l) {
            // Inset by 3 points at both ends, so the divider is 26 points long in the 32-point
            // box.
            return l.a == Vec2{box.max.x, box.min.y + 3.0f} && l.b == Vec2{box.max.x, box.max.y - 3.0f} &&
                   l.stroke.color == Color32::from_rgb(0x27, 0x37, 0x3D) && l.stroke.width == 1.0f;
        }));
    }
}

TEST(Timeline, PlayheadShowsOnTheDarkFrameInBothThemes) {
    for (const bool dark : {true, false}) {
        TimelineRig rig;
        rig.dark = dark;
        rig.run();
        const auto lines = rig.lines();
        // The 1.25-point playhead line in the dark theme's light text colour, never in the light theme's dark one.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const toolkit::SegmentShape& l) {
            // The colour is taken from dark_theme() in both rounds, so a playhead that followed
            // the installed light theme would fail the second one.
            return l.stroke.width == 1.25f && l.stroke.color == ui_kit::dark_theme().text;
        })) << dark;
    }
}

TEST(Timeline, WithoutATrackNothingSeeksAndNoChipsShow) {
    TimelineRig rig;
    rig.view.analysis = nullptr;
    rig.view.duration = 0.0f;
    // Not 0 on purpose: with no duration the readout must still show 00:00.0 for a position of
    // 0.4.
    rig.view.position = 0.4f;
    rig.run();
    EXPECT_NE(studio_test::node_labelled(rig.frame, "Playback position  00:00.0 / 00:00.0"), nullptr);
    EXPECT_FALSE(studio_test::node_labelled(rig.frame, "Seek")->enabled);
    // The readout still draws 00:00.0 in segments: five digits of seven.
    EXPECT_GE(only<toolkit::PathShape>(ui_kit::testing::frame_shapes(rig.frame)).size(), 35u);
    const float y = rig.strip_y();
    // Click, pointer move and key are tried in turn, each in its own run, and none may produce an
    // action.
    rig.run(click({rig.lane_x(0.5f), y}));
    rig.run({move_to({rig.lane_x(0.7f), y})});
    rig.run({press(Key::End)});
    EXPECT_TRUE(rig.actions.empty());
    // No button of any label may be left, which covers both chips without naming them.
    for (const auto& node : rig.frame.access.nodes) EXPECT_NE(node.role, toolkit::AccessRole::Button) << node.label;
}

TEST(Timeline, ClickAndDragSeek) {
    TimelineRig rig;
    rig.run();
    const float y = rig.strip_y();
    rig.run(click({rig.lane_x(0.5f), y}));
    ASSERT_EQ(rig.actions.size(), 1u);
    // Compared with a tolerance because the fraction goes to a screen coordinate and back.
    EXPECT_NEAR(std::get<ui_action::Seek>(rig.actions[0]).position, 0.5f, 1e-5f);

    rig.actions.clear();
    // The press and the moves that follow come in separate frames, with the button held down
    // throughout, so the strip sees a drag and not a click.
    rig.run({move_to({rig.lane_x(0.3f), y}), button_down({rig.lane_x(0.3f), y})});
    for (const float x : {0.6f, 0.9f}) rig.run({move_to({rig.lane_x(x), y})});
    // 80 points beyond the strip, the drag must still be followed and its position held at exactly
    // 1, hence the comparison without a tolerance below.
    rig.run({move_to({rig.strip().max.x + 80.0f, y})});  // past the right end
    ASSERT_FALSE(rig.actions.empty());
    EXPECT_EQ(std::get<ui_action::Seek>(rig.actions.back()).position, 1.0f);
    rig.run({button_up({rig.strip().max.x + 80.0f, y})});
}

TEST(Timeline, KeysSeekInMilliseconds) {
    struct Case {
        float duration;  // seconds
        float position;
        Key key;
        Modifiers modifiers;
        float expected;  // a negative value: no seek
    };
    // Positions are worked out in whole milliseconds: 0.95 of 100 ms is 95, plus 1,000 is 1,095,
    // held at 100, so 1.0. For 100 s the plain arrow goes from 50,000 to 50,010 and the one with
    // Alt from 50,000 to 49,999. With Ctrl the arrow must do nothing.
    const Case cases[] = {
        {0.1f, 0.05f, Key::ArrowLeft, {}, 0.0f},                       // 5 of 100 ms, 10 back
        {0.1f, 0.95f, Key::ArrowRight, Modifiers::with_shift(), 1.0f},  // 1,000 on, stops at the end
        {0.1f, 0.5f, Key::Home, {}, 0.0f},
        {0.1f, 0.5f, Key::End, {}, 1.0f},
        {100.0f, 0.5f, Key::ArrowRight, {}, 50'010.0f / 100'000.0f},
        {100.0f, 0.5f, Key::ArrowLeft, Modifiers::with_alt(), 49'999.0f / 100'000.0f},
        {100.0f, 0.5f, Key::ArrowRight, Modifiers::with_ctrl(), -1.0f},
        {0.0004f, 0.0f, Key::End, {}, 0.0f},  // no whole millisecond: divided by 1, not 0
    };
    for (const Case& c : cases) {
        TimelineRig rig;
        rig.view.duration = c.duration;
        rig.view.position = c.position;
        rig.run();
        rig.run(click({rig.lane_x(c.position), rig.strip_y()}));  // the click gives the strip focus
        // The focusing click seeks too, so its action is dropped before the key is tested. The
        // view keeps c.position, which is where the key's step starts.
        rig.actions.clear();
        rig.run({press(c.key, c.modifiers)});
        SCOPED_TRACE(::testing::Message() << c.duration << " s at " << c.position);
        if (c.expected < 0.0f) {
            EXPECT_TRUE(rig.actions.empty());
            // Goes on to the next case, because there is no action to read a position from.
            continue;
        }
        ASSERT_EQ(rig.actions.size(), 1u);
        EXPECT_FLOAT_EQ(std::get<ui_action::Seek>(rig.actions[0]).position, c.expected);
    }
}

TEST(Timeline, HoverTextNamesTheTimeAndPassage) {
    TimelineRig rig;
    rig.run();
    // 0.2502 of 200 s is 50.04 s, inside the softer passage (0.12–0.30).
    const Vec2 at{rig.strip().min.x + 0.2502f * rig.strip().width(), rig.strip_y()};
    rig.run({move_to(at)});
    // Lets the clock pass any tooltip delay with the pointer at rest; the empty frame after it is
    // the one that shows the text.
    rig.harness.advance(2.0);
    rig.run();
    // The 50.04 s appear as 00:50.0, since tenths are cut off.
    EXPECT_TRUE(studio_test::shows(rig.frame, "00:50.0    Quiet    -18.4 LUFS"));
}

TEST(Timeline, ChipsLoopTheirPassageOrLeaveTheLoop) {
    const TrackAnalysis fixture = app_testing::timeline_fixture_analysis();
    const Passage quiet = *fixture.second_passage;
    const Passage loud = *fixture.loudest_passage;
    for (const bool icon_chips : {false, true}) {
        SCOPED_TRACE(icon_chips ? "icon chips" : "labelled chips");
        TimelineRig rig;
        rig.icon_chips = icon_chips;
        // Starts with the loud passage looping, so one chip is active and the other is not; the
        // two clicks below depend on that difference.
        rig.view.selection = loud;
        rig.run();
        EXPECT_EQ(studio_test::node_labelled(rig.frame, "Loud")->selected, true);
        EXPECT_FALSE(studio_test::node_labelled(rig.frame, "Quiet")->selected.value_or(false));
        // The chips follow the strip, in table order.
        EXPECT_GT(rig.widget("Quiet").rect.min.x, rig.strip().max.x);
        // Compared with the quiet chip's right edge, so the chips must not overlap either.
        EXPECT_GT(rig.widget("Loud").rect.min.x, rig.widget("Quiet").rect.max.x);
        if (icon_chips) {
            EXPECT_FLOAT_EQ(rig.widget("Loud").rect.width(), 28.0f);
        }

        const Vec2 loud_at = toolkit::rect_center(rig.widget("Loud").rect);
        rig.run({move_to(loud_at)});
        rig.harness.advance(2.0);
        rig.run();
        // The active chip's hover text says what a click will do now, which is to leave the loop.
        EXPECT_TRUE(studio_test::shows(rig.frame, "Leave the loop and keep playing"));
        rig.run(click(loud_at));
        // The rig has not applied the first click, so the loud passage is still selected here; the
        // quiet chip must replace a selection without clearing it first.
        rig.run(click(toolkit::rect_center(rig.widget("Quiet").rect)));
        // Exactly two: hovering and waiting before the clicks must not have added an action.
        ASSERT_EQ(rig.actions.size(), 2u);
        EXPECT_EQ(rig.actions[0], UiAction{ui_action::SetSelection{std::nullopt}});
        EXPECT_EQ(rig.actions[1], UiAction{ui_action::SetSelection{quiet}});
    }
    // A selection that differs only in loudness loops nothing the chip knows.
    TimelineRig rig;
    // Start and end are the same and only the loudness is 0.5 lower, which is enough to make the
    // passages unequal.
    rig.view.selection = Passage{loud.start, loud.end, loud.loudness - 0.5f};
    rig.run();
    EXPECT_FALSE(studio_test::node_labelled(rig.frame, "Loud")->selected.value_or(false));
    // An analysis without passages: no chips.
    const TrackAnalysis bare;
    rig.view.analysis = &bare;
    rig.run();
    // A default analysis is present but both of its passages are empty, so this is a different
    // case from a null analysis.
    EXPECT_EQ(studio_test::node_labelled(rig.frame, "Loud"), nullptr);
    EXPECT_EQ(studio_test::node_labelled(rig.frame, "Quiet"), nullptr);
}

TEST(Timeline, StripDescription) {
    const TrackAnalysis fixture = app_testing::timeline_fixture_analysis();
    StudioView view;
    view.language = language::German;
    view.analysis = &fixture;
    view.duration = 180.0f;
    view.selection = fixture.second_passage;
    // A position that is not a number must put the playhead at 0, as checked below, and must not
    // spread into the strip.
    view.position = kNaN;
    WaveformStrip strip = timeline_strip(view);
    EXPECT_EQ(strip.label, "Springen");
    // The label is translated but the id comes from a fixed text, so it stays the same when the
    // language changes.
    EXPECT_EQ(strip.id_salt, toolkit::WidgetId::from_text("vlt.transport.axis").value());
    EXPECT_EQ(strip.overview.peaks.size(), 768u);
    EXPECT_EQ(strip.overview.rms.size(), 768u);
    EXPECT_EQ(strip.playhead, 0.0f);
    EXPECT_TRUE(strip.interactive);
    ASSERT_EQ(strip.markers.size(), 2u);
    // Marks follow the order of kPassageRows, the softer passage first, and take the row's colour.
    EXPECT_EQ(strip.markers[0].start, 0.12f);
    EXPECT_EQ(strip.markers[0].colour, Color32::from_rgb(0xB7, 0x8F, 0xFF));
    // Emphasised because the selection equals this passage in full; the louder one is not selected
    // and must stay plain.
    EXPECT_TRUE(strip.markers[0].emphasised);
    EXPECT_EQ(strip.markers[1].end, 0.78f);
    EXPECT_EQ(strip.markers[1].colour, Color32::from_rgb(0xFF, 0x74, 0x45));
    EXPECT_FALSE(strip.markers[1].emphasised);
    ASSERT_TRUE(strip.lane_styles.has_value());
    EXPECT_EQ(strip.lane_styles->first.peak, Color32::from_premultiplied(0x20, 0x89, 0x7A, 0x91));
    EXPECT_EQ(strip.lane_styles->second.accent, Color32::from_rgb(0x99, 0xC3, 0xDF));

    // Without an analysis or a track: no overview, two empty marks, not interactive.
    view.analysis = nullptr;
    view.duration = 0.0f;
    view.position = 7.0f;
    strip = timeline_strip(view);
    EXPECT_TRUE(strip.overview.peaks.empty());
    EXPECT_FALSE(strip.interactive);
    // Position 7 is held at 1 even though there is no track to play.
    EXPECT_EQ(strip.playhead, 1.0f);
    for (const StripMarker& m : strip.markers) EXPECT_TRUE(m.start == 0.0f && m.end == 0.0f && !m.emphasised);
}

TEST(Timeline, MillisecondsRoundAndSaturate) {
    struct Case {
        float duration;
        float position;
        uint64_t total;
        uint64_t at;
    };
    // 83.4567 s is 83,456.7 ms and rounds up to 83,457, while 0.0004 s is 0.4 ms and rounds to 0.
    // Negative and NaN durations count as 0, and a NaN position counts as 0 without touching the
    // total. 1e30 s is beyond 64 bits, so both values stop at the largest one.
    const Case cases[] = {
        {0.1f, 0.05f, 100, 5},
        {0.0004f, 0.5f, 0, 0},
        {-3.0f, 0.5f, 0, 0},
        {kNaN, 0.5f, 0, 0},
        {83.4567f, kNaN, 83'457, 0},
        {1e30f, 1.0f, std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max()},
    };
    for (const Case& c : cases) {
        StudioView view;
        view.duration = c.duration;
        view.position = c.position;
        const TimelineMilliseconds ms = timeline_milliseconds(view);
        EXPECT_EQ(ms.total, c.total) << c.duration;
        EXPECT_EQ(ms.position, c.at) << c.duration;
    }
}

}  // namespace
}  // namespace veltrane::app
