// One-line studio text and the two toolkit adapters through the harness: the row width, the cut with "…",
// the nine anchors, the clip and the colour of `layout_text_line`; the label font of `set_label_font`; the
// node and the one event of `report_slider_access`.

#include <gtest/gtest.h>

#include <limits>

#include "app/views/common/text_line.h"
#include "app/views/common/toolkit_adapters.h"
#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "toolkit/text/text_layout.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using namespace toolkit;
using ui_kit::testing::only;
using ui_kit::testing::painted;

constexpr Color32 kInk = Color32::from_rgb(243, 242, 238);
using veltrane::test_support::kNaN;
// Wider at 12 points than the widest row of the ellipsis test, 160, so each width there forces a
// cut.
const std::string kLong = "Presence frequency 2.80 kHz, Limiter release 100 ms";

// The clip is kept beside the text because it belongs to the painted shape around the text, not to
// the text shape itself.
struct Painted {
    TextShape text;
    Rect clip;
};

// The one text `layout_text_line` painted, under a painter clipped to `painter_clip`.
Painted paint_line(const Rect& rect, Align2 alignment, const std::string& text,
                   const Rect& painter_clip = {{0, 0}, {1000, 1000}}) {
    // The painter is clipped before the call, so the recorded clip shows how the function combines
    // its own rectangle with a clip that is already set.
    const auto shapes = painted([&](const Painter& painter) {
        layout_text_line(painter.with_clip_rect(painter_clip), rect, alignment, text, 12.0f, kInk);
    });
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_EQ(shapes.size(), 1u);
    const auto texts = only<TextShape>(shapes);
    // With no text painted the caller gets an empty Painted, whose missing galley stops the tests
    // that check it before reading rows.
    if (texts.empty()) return {};
    return {texts.front(), shapes.front().clip_rect};
}

TEST(LayoutTextLine, OneRowInTheProportionalFontAndTheColourAsTheTextsOwn) {
    const Painted line = paint_line({{10, 10}, {310, 30}}, Align2::left_top(), "Ceiling -1.0 dB");
    ASSERT_TRUE(line.text.galley);
    const Galley& galley = *line.text.galley;
    EXPECT_EQ(galley.rows.size(), 1u);
    EXPECT_FALSE(galley.elided);
    // The text is plain ASCII, so its byte count equals its glyph count.
    EXPECT_EQ(galley.rows[0].glyphs.size(), std::string_view("Ceiling -1.0 dB").size());
    EXPECT_EQ(galley.job.wrap.max_rows, 1u);
    EXPECT_TRUE(galley.job.wrap.break_anywhere);
    // The wrap width is the rectangle's: 310 - 10 = 300.
    EXPECT_FLOAT_EQ(galley.job.wrap.max_width, 300.0f);
    ASSERT_EQ(galley.job.sections.size(), 1u);
    EXPECT_EQ(galley.job.sections[0].format.font_id, (FontId{12.0f, proportional_family()}));
    EXPECT_EQ(galley.job.sections[0].format.color, kInk);
    // The colour sits in the section's format, checked above. An override here would paint over
    // it.
    EXPECT_FALSE(line.text.override_color.has_value());
    EXPECT_EQ(line.text.pos, (Vec2{10, 10}));
}

TEST(LayoutTextLine, AWiderTextIsCutAndEndsInAnEllipsis) {
    for (const float width : {40.0f, 90.0f, 160.0f}) {
        const Painted line = paint_line({{0, 0}, {width, 20}}, Align2::left_top(), kLong);
        ASSERT_TRUE(line.text.galley);
        const Galley& galley = *line.text.galley;
        EXPECT_EQ(galley.rows.size(), 1u) << width;
        EXPECT_TRUE(galley.elided) << width;
        // back() on an empty row would be undefined, so this stops the test first.
        ASSERT_FALSE(galley.rows[0].glyphs.empty()) << width;
        EXPECT_EQ(galley.rows[0].glyphs.back().c, U'\u2026') << width;
        // The ellipsis counts towards the width, so the cut has to leave room for it. The 0.01
        // absorbs float rounding.
        EXPECT_LE(galley.size().x, width + 0.01f) << width;
    }
}

TEST(LayoutTextLine, AnEmptyNegativeOrNaNWidthLaysOutAtWidthZero) {
    // The widths are 0, -30 and NaN. Each fails a "greater than zero" comparison, which is how
    // they all end at 0.
    for (const Rect rect : {Rect{{50, 0}, {50, 20}}, Rect{{80, 0}, {50, 20}}, Rect{{kNaN, 0}, {50, 20}}}) {
        const Painted line = paint_line(rect, Align2::left_top(), "Gain");
        ASSERT_TRUE(line.text.galley);
        EXPECT_EQ(line.text.galley->job.wrap.max_width, 0.0f);
        // Even with no room at all the text keeps its one row.
        EXPECT_EQ(line.text.galley->rows.size(), 1u);
    }
}

TEST(LayoutTextLine, TheNineAlignmentsPlaceTheTextOnTheRectanglesAnchor) {
    // The rectangle is 300 wide and 60 high, the factors used in the expected positions below.
    const Rect rect{{100, 200}, {400, 260}};
    for (const Align x : {Align::Min, Align::Center, Align::Max}) {
        for (const Align y : {Align::Min, Align::Center, Align::Max}) {
            const Painted line = paint_line(rect, {x, y}, "Width 100%");
            ASSERT_TRUE(line.text.galley);
            const Vec2 size = line.text.galley->size();
            // The same fraction serves twice: it picks the anchor along the rectangle and the
            // point of the text laid on it.
            const float fx = x == Align::Min ? 0.0f : x == Align::Center ? 0.5f : 1.0f;
            const float fy = y == Align::Min ? 0.0f : y == Align::Center ? 0.5f : 1.0f;
            // Centred, a text 80 wide would start at 100 + 150 - 40 = 210. At Max it would start
            // at 400 - 80 = 320, ending on the right edge.
            EXPECT_FLOAT_EQ(line.text.pos.x, 100.0f + fx * 300.0f - fx * size.x) << int(x) << int(y);
            EXPECT_FLOAT_EQ(line.text.pos.y, 200.0f + fy * 60.0f - fy * size.y) << int(x) << int(y);
        }
    }
}

TEST(LayoutTextLine, TheClipIsTheRectangleWithinThePaintersClip) {
    struct Case {
        Rect rect;
        Rect painter_clip;
        Rect clip;
    };
    // The second row is a plain intersection: x runs from max(10, 50) to min(110, 80), and y from
    // max(10, 0) to min(30, 20). In the third, the NaN left edge becomes the painter's 0 and the
    // NaN bottom its 500.
    const Case cases[] = {
        {{{10, 10}, {110, 30}}, {{0, 0}, {500, 500}}, {{10, 10}, {110, 30}}},
        {{{10, 10}, {110, 30}}, {{50, 0}, {80, 20}}, {{50, 10}, {80, 20}}},
        {{{kNaN, 10}, {110, kNaN}}, {{0, 0}, {500, 500}}, {{0, 10}, {110, 500}}},
    };
    for (const Case& c : cases) {
        const Painted line = paint_line(c.rect, Align2::left_top(), "Hold 3.0 ms", c.painter_clip);
        EXPECT_EQ(line.clip.min, c.clip.min);
        EXPECT_EQ(line.clip.max, c.clip.max);
    }
}

TEST(SetLabelFont, ReplacesTheFontOnlyForAPositiveFiniteSize) {
    const FontId twelve{12.0f, proportional_family()};
    ui_kit::ButtonSpec label;
    label.label = "Bypass";
    EXPECT_EQ(set_label_font(label, twelve).font, twelve);
    EXPECT_EQ(set_label_font(label, twelve).label, "Bypass");
    for (const float size : {0.0f, -3.0f, kNaN, std::numeric_limits<float>::infinity()}) {
        ui_kit::ButtonSpec kept = label;
        // This font differs from the offered one in both size and family, so replacing just one of
        // the two would show as well.
        kept.font = FontId{15.0f, monospace_family()};
        EXPECT_EQ(set_label_font(kept, {size, proportional_family()}).font, kept.font) << size;
    }
    // The largest finite float is still accepted, so finiteness is the only upper limit on the
    // size.
    EXPECT_EQ(set_label_font(label, {std::numeric_limits<float>::max(), proportional_family()}).font->size,
              std::numeric_limits<float>::max());
}

TEST(ReportSliderAccess, DescribesASliderAndReportsTheFirstEventOnly) {
    struct Case {
        const char* what;
        Response response;
        std::optional<AccessEventKind> event;
    };
    // Starts from a default Response, so a row carries just the flags it sets, under one fixed id
    // that the node is looked up by.
    const auto with = [](auto set) {
        Response r;
        r.id = WidgetId::from_text("vlt.dial");
        set(r);
        return r;
    };
    // Rows with several flags pin the order of precedence. The clicked row also sets changed and
    // gained_focus, yet expects Clicked alone; double comes before triple, and focus before
    // changed. Dragging and hovering are no events.
    const Case cases[] = {
        {"nothing", with([](Response&) {}), std::nullopt},
        {"clicked", with([](Response& r) { r.clicked = r.changed = r.gained_focus = true; }), AccessEventKind::Clicked},
        {"double-clicked", with([](Response& r) { r.double_clicked = r.triple_clicked = true; }), AccessEventKind::DoubleClicked},
        {"triple-clicked", with([](Response& r) { r.triple_clicked = r.changed = true; }), AccessEventKind::TripleClicked},
        {"gained focus", with([](Response& r) { r.gained_focus = r.changed = true; }), AccessEventKind::FocusGained},
        {"changed", with([](Response& r) { r.changed = true; }), AccessEventKind::ValueChanged},
        {"dragged only", with([](Response& r) { r.dragged = r.hovered = true; }), std::nullopt},
    };
    testing::Harness harness;
    for (const Case& c : cases) {
        // Being disabled suppresses neither the node nor the event; both are reported with enabled
        // false.
        for (const bool enabled : {true, false}) {
            const auto frame = harness.run([&](Context& ctx) {
                Ui region(ctx, UiOptions::at({{0, 0}, {400, 300}}));
                // The response is made by hand and no widget interacts in this frame, so node and
                // event come from this call. The number -3.5 is expected back as the text "-3.5".
                report_slider_access(region, c.response, enabled, -3.5, "Threshold");
            });
            const AccessNode* node = frame.access.node(c.response.id);
            ASSERT_NE(node, nullptr) << c.what;
            EXPECT_EQ(node->role, AccessRole::Slider);
            EXPECT_EQ(node->label, "Threshold");
            EXPECT_EQ(node->value, "-3.5");
            EXPECT_EQ(node->enabled, enabled);
            // Fatal on a wrong count, because front() below needs an event to be there.
            ASSERT_EQ(frame.access.events.size(), c.event ? 1u : 0u) << c.what;
            if (!c.event) continue;
            const AccessEvent& event = frame.access.events.front();
            EXPECT_EQ(event.kind, *c.event) << c.what;
            EXPECT_EQ(event.id, c.response.id);
            EXPECT_EQ(event.role, AccessRole::Slider);
            EXPECT_EQ(event.label, "Threshold");
            EXPECT_EQ(event.enabled, enabled);
        }
    }
}

}  // namespace
}  // namespace veltrane
