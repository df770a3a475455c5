// The segmented control through the harness: keys, clicks and focus, widths, the raise's fade, a label
// cut to its segment and what accessibility hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/components/segmented_control.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Key;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::WidgetId;

// Used both as the control's id source and in id() below. The two must agree, or the lookups by id
// would miss the segments.
constexpr uint64_t kSegmentedSource = 3;

Segment segment(const char* label, bool enabled = true, IconId icon = kNoIconId) {
    Segment s;
    s.label = label;
    s.enabled = enabled;
    s.icon = icon;
    return s;
}

// A control at the top left of an 800 × 600 screen, in the comfortable dark theme unless changed.
struct SegmentedRig {
    ui_kit::testing::WarmHarness harness;
    KitTheme theme = dark_theme();
    std::vector<Segment> segments{segment("Stereo"), segment("Mid"), segment("Side")};
    SegmentedControlOptions options;
    // The control writes the new index here during show(), so a choice carries over to the next
    // frame as it would in an application.
    size_t selected = 0;
    bool region_enabled = true;
    float available_width = 800.0f;
    toolkit::Response response;
    FrameResult frame;
    std::vector<Key> keys_left;  // of the keys asked about, those still in the input after the control

    SegmentedRig() { options.id_source = kSegmentedSource; }
    FrameResult show(std::vector<toolkit::Event> events = {}, std::vector<Key> watched = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {available_width, 600}}));
            ui.set_enabled(region_enabled);
            // Must run before the keys are looked at below: a key the control has taken is no
            // longer reported as pressed, and that difference is what keys_left records.
            response = show_segmented_control(ui, options, selected, segments);
            keys_left.clear();
            for (const Key key : watched) {
                if (ctx.input().key_pressed(key)) keys_left.push_back(key);
            }
        });
        return frame;
    }
    // Rebuilds a segment's id from the root region's id, the control's source number and the
    // segment's index, without needing a response from the control.
    WidgetId id(size_t i) const { return segment_id(WidgetId::from_text("toolkit.root").child_number(kSegmentedSource), i); }
    // Needs a frame that has already shown segment i, because the result of the lookup is
    // dereferenced directly.
    Rect rect(size_t i) const { return frame.response(id(i))->rect; }
    // The request goes out in a frame of its own, between one that introduces the segments and one
    // that draws the focused state. Events for the focused segment can be sent from the next
    // show() on.
    void focus(size_t i) {
        show();
        harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, id(i)); });
        show();
    }
    bool focused(size_t i) { return focused_after_frame(harness, id(i)); }
    bool focus_ring() const {
        for (const auto& r : ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(frame))) {
            // The accent colour is required as well as the width, so another outline of 1.5 points
            // is not taken for the ring.
            if (r.stroke.width == 1.5f && r.stroke.color == theme.accent) return true;
        }
        return false;
    }
};

TEST(SegmentedControl, KeysMoveAmongEnabledSegmentsAndWrap) {
    struct Case {
        const char* name;
        size_t focus;
        std::vector<bool> enabled;
        bool region_enabled;
        Key key;
        size_t selected_before;
        size_t selected_after;
        bool changed;
        bool consumed;
    };
    // Selection change and key use are separate results. Home on the selected first segment is
    // taken without a change, while ArrowUp is left in the input for others. Disabled segments are
    // passed over in either direction: with {true, false, true}, ArrowRight goes from 0 to 2.
    const std::vector<Case> cases = {
        {"right from the last wraps to the first", 2, {true, true, true}, true, Key::ArrowRight, 2, 0, true, true},
        {"left from the first wraps to the last", 0, {true, true, true}, true, Key::ArrowLeft, 0, 2, true, true},
        {"right skips a disabled segment", 0, {true, false, true}, true, Key::ArrowRight, 0, 2, true, true},
        {"left skips a disabled segment", 2, {true, false, true}, true, Key::ArrowLeft, 2, 0, true, true},
        {"home skips a disabled first", 2, {false, true, true}, true, Key::Home, 2, 1, true, true},
        {"end skips a disabled last", 0, {true, true, false}, true, Key::End, 0, 1, true, true},
        {"home on the selected first is taken but changes nothing", 0, {true, true, true}, true, Key::Home, 0, 0, false, true},
        {"up is not the control's", 1, {true, true, true}, true, Key::ArrowUp, 1, 1, false, false},
        {"a disabled region takes no key", 1, {true, true, true}, false, Key::ArrowRight, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentedRig rig;
        for (size_t i = 0; i < 3; ++i) rig.segments[i].enabled = c.enabled[i];
        rig.selected = c.selected_before;
        rig.focus(c.focus);
        // The region is disabled only after the segment has been focused. Otherwise the key might
        // be ignored merely for lack of focus, and the case would prove nothing about disabled
        // regions.
        rig.region_enabled = c.region_enabled;
        rig.show({press(c.key)}, {c.key});
        EXPECT_EQ(rig.selected, c.selected_after);
        EXPECT_EQ(rig.response.changed, c.changed);
        // The pressed key is the only one watched, so an empty list means that the control took
        // it.
        EXPECT_EQ(rig.keys_left.empty(), c.consumed);
        if (c.changed) {
            // Focus has to move with the selection, or the next arrow key would start from the old
            // segment.
            EXPECT_TRUE(rig.focused(c.selected_after));
        }
    }
}

TEST(SegmentedControl, ClicksChangeTheSelectionAndLeaveFocusAsAsked) {
    struct Case {
        const char* name;
        bool focus_on_click;
        bool by_keyboard;
        size_t target;
        bool ring;
        bool changed;
    };
    // Selection starts at 0 in each case, so target 1 is a change and target 0 is not. The
    // keyboard case leaves focus_on_click clear, which shows that the option does not take away
    // focus the segment already had.
    const Case cases[] = {
        {"pointer click, focus_on_click clear", false, false, 1, false, true},
        {"pointer click, focus_on_click set", true, false, 1, true, true},
        {"keyboard activation keeps its ring", false, true, 1, true, true},
        {"the selected segment clicked again", false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentedRig rig;
        rig.options.focus_on_click = c.focus_on_click;
        if (c.by_keyboard) {
            rig.focus(c.target);
            rig.show({press(Key::Space)}, {Key::Space});
            EXPECT_TRUE(rig.keys_left.empty()) << "the activating Space stays with the control";
        } else {
            // A first frame is needed because the point to click comes from the segment's rect in
            // the last frame.
            rig.show();
            rig.show(click(toolkit::rect_center(rig.rect(c.target))));
        }
        EXPECT_EQ(rig.selected, c.target);
        EXPECT_EQ(rig.response.changed, c.changed);
        // The ring is judged on a frame after the input, not on the one that handled it.
        rig.show();
        EXPECT_EQ(rig.focus_ring(), c.ring);
    }
}

TEST(SegmentedControl, DisabledSegmentsTakeNoClickAndAreDimmedOnce) {
    for (const bool region_enabled : {true, false}) {
        SCOPED_TRACE(region_enabled);
        SegmentedRig rig;
        rig.theme = light_theme();
        rig.segments[1].enabled = false;
        rig.region_enabled = region_enabled;
        rig.show();
        // The click on the disabled segment comes first and must leave the selection at 0. The
        // click on segment 2 then shows that clicks do work, but only in an enabled region.
        rig.show(click(toolkit::rect_center(rig.rect(1))));
        rig.show(click(toolkit::rect_center(rig.rect(2))));
        EXPECT_EQ(rig.selected, region_enabled ? 2u : 0u);
        // The disabled segment's label is drawn at 0.45 of the region's opacity only when the region is enabled.
        const float region_opacity = region_enabled ? 1.0f : toolkit::kDisabledOpacity;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(rig.frame))) {
            if (text.galley->job.text != "Mid") continue;
            // In a disabled region the label has the region's opacity alone. Applying both factors
            // would give 0.45 × kDisabledOpacity and dim it twice.
            EXPECT_NEAR(text.opacity, region_enabled ? 0.45f * region_opacity : region_opacity, 1e-6f);
        }
    }
}

TEST(SegmentedControl, WidthsFollowTheRequestAndTheNaturalWidths) {
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        std::optional<float> request;
        float available;
        std::optional<float> width;  // none: the natural width
    };
    const IconId icon = IconId::Headphones;
    const std::vector<Case> cases = {
        {"natural", {segment("Stereo"), segment("Mid"), segment("Side")}, {}, 800, {}},
        {"natural with icons", {segment("Stereo", true, icon), segment("Mid", true, icon)}, {}, 800, {}},
        {"a request", {segment("Stereo"), segment("Mid"), segment("Side")}, 420.0f, 800, 420.0f},
        {"a request over the available width", {segment("A"), segment("Bravo")}, 600.0f, 300, 300.0f},
        {"never below 4", {segment("A"), segment("Bravo")}, 1.0f, 800, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentedRig rig;
        rig.segments = c.segments;
        rig.options.width = c.request;
        rig.available_width = c.available;
        rig.show();
        std::vector<float> natural;
        float natural_sum = 0.0f;
        // Natural widths are measured with the harness's own fonts instead of being written down
        // as numbers. The result of this extra frame is dropped, so rig.frame still holds the
        // control drawn above.
        rig.harness.run([&](toolkit::Context& ctx) {
            for (const Segment& s : c.segments) {
                const float label =
                    ctx.layer_painter({}).layout_no_wrap(s.label, {12.5f, toolkit::proportional_family()}, {})->size().x;
                // A segment adds 24 points to its label, and an icon adds 14 more, which makes 38.
                natural.push_back(label + (static_cast<uint8_t>(s.icon) != kNoIcon ? 38.0f : 24.0f));
                natural_sum += natural.back();
            }
        });
        // The 4 points are the control's inset, 2 on each side; the same inset turns 24-point
        // segments into a 28-point control.
        const float width = c.width.value_or(natural_sum + 4.0f);
        const Rect control = rig.frame.response(WidgetId::from_text("toolkit.root").child_number(kSegmentedSource))->rect;
        EXPECT_FLOAT_EQ(control.width(), width);
        EXPECT_FLOAT_EQ(control.height(), 28.0f);
        for (size_t i = 0; i < c.segments.size(); ++i) {
            // Segments share the inner width in proportion to their natural widths. With naturals
            // of 30 and 60 in a 300-point control, 296 points are split into about 98.7 and 197.3.
            // At the minimum width of 4 nothing is left and each segment is 0 wide.
            EXPECT_NEAR(rig.rect(i).width(), natural[i] / natural_sum * (width - 4.0f), 1e-3f);
            EXPECT_FLOAT_EQ(rig.rect(i).height(), 24.0f);
        }
        EXPECT_NEAR(rig.rect(0).min.x, control.min.x + 2.0f, 1e-4f);
    }
}

// The opacity of the raised fill of a segment in the light theme, where it is one plain rectangle.
float raise_of(const SegmentedRig& rig, size_t i) {
    const Rect target = rig.rect(i);
    for (const auto& r : ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(rig.frame))) {
        // Only a fill without a stroke that covers the segment's rect exactly counts. The alpha is
        // read in steps of 1/255, about 0.004, which is within the 0.01 tolerance used for the
        // fade. A segment without such a rectangle counts as not raised.
        if (r.rect.min == target.min && r.rect.max == target.max && r.stroke.width == 0.0f) return r.fill.a / 255.0f;
    }
    return 0.0f;
}

TEST(SegmentedControl, TheRaiseFadesOverASixthOfASecondUnlessMotionIsReduced) {
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        SegmentedRig rig;
        rig.theme = light_theme();
        rig.theme.reduce_motion = reduce;
        rig.show();
        // The first frame shows the initial selection fully raised, with no fade in.
        EXPECT_FLOAT_EQ(raise_of(rig, 0), 1.0f);
        rig.selected = 1;
        rig.show();
        // The fade starts on the frame that sees the new selection, so nothing of the raise is
        // visible yet unless motion is reduced.
        EXPECT_FLOAT_EQ(raise_of(rig, 1), reduce ? 1.0f : 0.0f);
        // Running a frame adds a step of its own, so that step is taken off here to make the time
        // passed 0.08 s, half of a 0.16 s fade.
        rig.harness.advance(0.08 - Harness::kFrameStep);
        rig.show();
        // At half time the curve gives 1 − 0.5³ = 0.875 for the new segment, and the old one keeps
        // the remaining 0.125.
        EXPECT_NEAR(raise_of(rig, 1), reduce ? 1.0f : 0.875f, 0.01f);  // ease-out cubic at half time
        EXPECT_NEAR(raise_of(rig, 0), reduce ? 0.0f : 0.125f, 0.01f);
        // Another 0.1 s goes past the end of the fade, where both values must be exact and not
        // merely close.
        rig.harness.advance(0.1);
        rig.show();
        EXPECT_FLOAT_EQ(raise_of(rig, 1), 1.0f);
        EXPECT_FLOAT_EQ(raise_of(rig, 0), 0.0f);
    }
}

TEST(SegmentedControl, ALabelTooWideIsCutAndSegmentsAreRadioButtons) {
    SegmentedRig rig;
    rig.segments = {segment("Mid and side together"), segment("Off", false)};
    rig.options.width = 150.0f;
    rig.selected = 0;
    rig.show();
    const std::vector<std::string> texts = shown_texts(rig.frame);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].ends_with("…")) << texts[0];
    EXPECT_EQ(texts[1], "Off");
    for (size_t i = 0; i < 2; ++i) {
        const toolkit::AccessNode* node = rig.frame.access.node(rig.id(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, toolkit::AccessRole::RadioButton);
        // Accessibility gets the whole label, even for the first segment, whose painted text is
        // cut.
        EXPECT_EQ(node->label, rig.segments[i].label);
        EXPECT_EQ(node->enabled, i == 0);
        // The unselected segment must report false explicitly, since an empty optional does not
        // equal false. The icon button differs here and leaves the state out.
        EXPECT_EQ(node->selected, i == 0);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
