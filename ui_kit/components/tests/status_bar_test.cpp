// The status bar through the harness: chip or dot, where the message starts and is cut, the readout's
// room, the tooltip, repaints while in progress and the 29-point panel with its top line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/panel.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/components/status_bar.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Rect;
using toolkit::Ui;
using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;

const std::string kStatusLong = "Exported Final master, version three (24-bit, 48 kHz) to the project folder with its loudness report";

StatusMessage status(StatusKind kind, std::string message) {
    StatusMessage s;
    s.kind = kind;
    s.message = std::move(message);
    s.id_source = 11;
    return s;
}

// A status line over (0, 0, width, 29).
struct LineRig {
    ui_kit::testing::WarmHarness harness;
    KitTheme theme = dark_theme();
    FrameResult frame;
    float message_width = 0.0f;
    float readout_width = 0.0f;

    // Lays out message and readout by themselves before showing the line, so that a test can work
    // out the expected chip, cut and clip from real text widths.
    void show(const StatusMessage& s, float width, std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 29}}));
            const toolkit::Painter painter = ui.painter();
            // The uncut width at the message's 11.5-point size. The expected chip width is
            // computed from it, so it has to match the font the line paints with.
            message_width = painter.layout_no_wrap(s.message, {11.5f, toolkit::proportional_family()}, {})->size().x;
            const std::string readout = status_readout_text(s);
            // No readout counts as width 0, which later also removes the gap beside it.
            readout_width =
                readout.empty() ? 0.0f : painter.layout_no_wrap(readout, {11.0f, toolkit::proportional_family()}, {})->size().x;
            show_status_line(ui, s, theme);
        });
    }
};

TEST(StatusLine, ChipDotMessageAndReadoutShareTheLine) {
    struct Case {
        const char* name;
        StatusKind kind;
        std::string message;
        std::optional<std::string> right_text;
        std::vector<std::string> parts;
        float width;
        bool cut;
    };
    // Traced at 300 wide with the long readout: the readout is held to 150, the gap is 8, and the
    // message runs from 26 to 300 − 150 − 8 − 8 = 134, which gives it 108 points of room.
    const std::vector<Case> cases = {
        {"neutral: a dot and the whole width", StatusKind::Neutral, "Ready", {}, {}, 600, false},
        {"info with a readout of parts", StatusKind::Info, "Exported mix.wav", {}, {"48 kHz", "24-bit", "CPU 3%"}, 600, false},
        {"error cut beside a readout text", StatusKind::Error, kStatusLong, "−14.2 LUFS", {}, 420, true},
        {"a readout wider than half the strip", StatusKind::Success, "Saved", std::string(kStatusLong), {}, 300, false},
        {"warning cut without a readout", StatusKind::Warning, kStatusLong, {}, {}, 300, true},
        {"too narrow for the chip and the message", StatusKind::Success, "Saved", {}, {}, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineRig rig;
        StatusMessage s = status(c.kind, c.message);
        s.right_text = c.right_text;
        s.right_parts = c.parts;
        rig.show(s, c.width);
        const bool icon = c.kind != StatusKind::Neutral;
        // The readout takes its own width up to half the line; the message and the chip share what
        // is left of it.
        const float v = std::min(c.width / 2.0f, rig.readout_width);
        const float gap = v > 0.0f ? std::min(c.width - v, 8.0f) : 0.0f;
        const float x0 = icon ? 26.0f : 14.0f;
        const float x1 = c.width - v - gap - 8.0f;
        // Clamped because a narrow line puts the end before the start: at 18 wide x1 is 10 and x0
        // is 26, which has to give 0 and not −16.
        const float room = std::max(x1 - x0, 0.0f);
        const toolkit::Color32 colour = status_kind_colour(c.kind, rig.theme);
        const auto shapes = frame_shapes(rig.frame);

        const auto circles = only<toolkit::CircleShape>(shapes);
        const auto rects = only<toolkit::RectShape>(shapes);
        if (!icon) {
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_EQ(circles[0].center, toolkit::Vec2(3.5f, 14.5f));
            EXPECT_FLOAT_EQ(circles[0].radius, 3.2f);
            EXPECT_EQ(circles[0].fill, colour);
        } else {
            // An icon may be drawn with circles of its own, so this rules out the dot's radius and
            // not circles as such.
            for (const auto& circle : circles) EXPECT_NE(circle.radius, 3.2f) << "no dot beside an icon";
            // The chip puts 34 points around the message, 26 before the text and 8 after it, but
            // stops where the gap starts. At 18 wide that is min(8 + 0 + 26, 18) = 18.
            const float chip = std::min(8.0f + std::min(rig.message_width, room) + 26.0f, c.width - v - gap);
            // A chip of 20 points or less is dropped together with its icon, so the 18-wide case
            // takes the other branch and expects an empty frame.
            if (chip > 20.0f) {
                ASSERT_EQ(rects.size(), 2u);  // the fill and its outline
                EXPECT_FLOAT_EQ(rects[0].rect.width(), chip);
                EXPECT_EQ(rects[0].rect.min, toolkit::Vec2(0.0f, 4.0f));
                EXPECT_EQ(rects[0].fill, toolkit::scale_colour(colour, 0.14f));
                EXPECT_EQ(rects[1].stroke.color, toolkit::scale_colour(colour, 0.36f));
            } else {
                EXPECT_TRUE(shapes.empty()) << "neither chip nor icon";
            }
        }

        const toolkit::ClippedShape* message = nullptr;
        for (const auto& shape : shapes) {
            const auto* t = std::get_if<toolkit::TextShape>(&shape.shape);
            // The message is recognised by the kind's colour; if several texts had it, the last
            // one painted would be kept.
            if (t && t->override_color == colour) message = &shape;
        }
        // With 4 points of room or less no message is painted, and the checks below would have no
        // text to look at.
        if (room <= 4.0f) {
            EXPECT_EQ(message, nullptr);
            continue;
        }
        ASSERT_NE(message, nullptr);
        const auto& text = std::get<toolkit::TextShape>(message->shape);
        EXPECT_FLOAT_EQ(text.pos.x, x0);
        // Text and clip are checked apart: the galley is cut to fit the room, and the clip edge
        // stops anything that would reach past x1.
        EXPECT_NEAR(message->clip_rect.max.x, x1, 1e-4f);
        EXPECT_EQ(text.galley->job.text.ends_with("…"), c.cut) << text.galley->job.text;
        EXPECT_LE(text.galley->size().x, room + 0.5f);

        if (v > 0.0f) {
            // The readout is found by the left edge of its clip, which has to be exactly the
            // line's width less `v`. One match also means that parts such as 48 kHz and 24-bit are
            // painted as a single text.
            const auto readouts = std::count_if(shapes.begin(), shapes.end(), [&](const toolkit::ClippedShape& shape) {
                return std::holds_alternative<toolkit::TextShape>(shape.shape) && shape.clip_rect.min.x == c.width - v;
            });
            EXPECT_EQ(readouts, 1) << "the readout is clipped to its half";
        }
    }
}

TEST(StatusLine, TooltipShowsTheCutMessageOrMessageAndDetail) {
    struct Case {
        const char* name;
        std::string message;
        std::optional<std::string> detail;
        std::optional<std::string> tooltip;
    };
    const std::vector<Case> cases = {
        {"a message that fits has none", "Saved", {}, {}},
        {"a cut message shows whole", kStatusLong, {}, kStatusLong},
        {"a detail comes under the message", "Export failed", "The disk is full.", "Export failed\nThe disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineRig rig;
        StatusMessage s = status(StatusKind::Error, c.message);
        s.detail = c.detail;
        // The pointer arrives in one frame, the clock then moves on by 2 seconds, and the texts
        // are read from the second frame after that, so a tooltip that waits for the pointer to
        // rest has had its time.
        rig.show(s, 400, {move_to({100, 14})});
        rig.harness.advance(2.0);
        rig.show(s, 400);
        rig.show(s, 400);
        const std::vector<std::string> texts = shown_texts(rig.frame);
        // The optional is tested first, so a case without a tooltip gives false and is not
        // dereferenced.
        const bool shown = c.tooltip && std::find(texts.begin(), texts.end(), *c.tooltip) != texts.end();
        EXPECT_EQ(shown, c.tooltip.has_value());
        if (!c.tooltip) {
            // The one text is the message itself, which means that no tooltip has opened.
            EXPECT_EQ(texts.size(), 1u);
        }
        const toolkit::AccessNode* node = rig.frame.access.nodes.empty() ? nullptr : &rig.frame.access.nodes.front();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, toolkit::AccessRole::Label);
        // Accessibility gets the whole message, also in the case where the painted text is cut.
        EXPECT_EQ(node->label, c.message);
    }
}

TEST(StatusBar, APanelAtTheBottomWithItsTopLineAndRepaintsWhileInProgress) {
    for (const bool in_progress : {false, true}) {
        SCOPED_TRACE(in_progress);
        ui_kit::testing::WarmHarness harness;
        const KitTheme theme = light_theme();
        StatusMessage s = status(StatusKind::Info, "Analysing the mix");
        s.in_progress = in_progress;
        s.right_parts = {"44.1 kHz", "CPU 4%"};
        toolkit::Response panel;
        toolkit::Rect rest;
        // A frame with nothing but the theme goes first, and the bar is checked in the second.
        // `show_status_bar` is not handed a theme, so the context must have one installed before
        // the call.
        harness.run([&](toolkit::Context& ctx) { install_theme(theme, ctx, false); });
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            panel = show_status_bar(ctx, s);
            rest = toolkit::remaining_panel_rect(ctx);
        });
        // The root is 800 × 600, so a 29-point panel starts at 571 and the remaining area must end
        // there.
        EXPECT_EQ(panel.rect, Rect({0, 571}, {800, 600}));
        EXPECT_EQ(rest.max.y, 571.0f);
        // Checked both ways: work in progress asks for the next frame at once, and an idle bar
        // must not, or the window would redraw without end.
        EXPECT_EQ(frame.repaint_delay == toolkit::RepaintDelay::zero(), in_progress);
        const auto shapes = frame_shapes(frame);
        const auto rects = only<toolkit::RectShape>(shapes);
        ASSERT_FALSE(rects.empty());
        // Rects are taken in paint order: the panel's background first, then the chip's fill at
        // index 1.
        EXPECT_EQ(rects[0].rect, panel.rect);
        EXPECT_EQ(rects[0].fill, theme.surface);
        const auto lines = only<toolkit::SegmentShape>(shapes);
        ASSERT_EQ(lines.size(), 1u);
        // The middle of the panel's topmost point, half a point under its edge at 571.
        EXPECT_EQ(lines[0].a, toolkit::Vec2(0.0f, 571.5f));
        EXPECT_EQ(lines[0].b, toolkit::Vec2(800.0f, 571.5f));
        EXPECT_EQ(lines[0].stroke.color, theme.border);
        // The line's content starts inside the 14-point left margin: the chip's left edge.
        EXPECT_FLOAT_EQ(rects[1].rect.min.x, 14.0f);
        // In the light theme the chip's fill is 0.11 of the kind's colour, against the 0.14
        // expected of the dark theme in the line's own test.
        EXPECT_EQ(rects[1].fill, toolkit::scale_colour(status_kind_colour(StatusKind::Info, theme), 0.11f));
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
