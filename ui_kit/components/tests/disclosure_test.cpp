/*
 * Tests a collapsible section: when its open state is stored, how the chevron turns, how mouse and
 * keyboard toggle it, and how its plain, boxed and technical forms are painted. DisclosureRig
 * shows one section per frame and keeps the harness between frames, so the stored state and the
 * animation carry on. The checks read the last frame's shapes, the result, and the stored flag
 * straight from the toolkit's memory.
 */
#include "ui_kit/components/disclosure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using testing::only;

// The id of a default Ui, which stands for the one show builds; stored_open starts from it to
// rebuild the memory key.
const toolkit::WidgetId kRootId = toolkit::UiOptions{}.id;

// One section at the top left of a 300-point column, frame after frame.
struct DisclosureRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    DisclosureOptions options;
    bool enabled = true;
    bool tech = false;
    toolkit::testing::FrameResult frame;
    DisclosureResult result;
    // Counts over all frames of the rig and is not reset, so a closed section shows up as a count
    // that stays the same.
    int body_runs = 0;
    // Whether the watched key still reads as pressed after the section has run in the same frame;
    // false means that the section consumed it or that it was not pressed.
    bool later_sees_key = false;

    DisclosureRig() {
        options.title = "Technical details";
        options.id = toolkit::WidgetId::from_text("details");
    }
    void show(std::vector<toolkit::Event> events = {}, Key watched = Key::Space) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {300, 400}}));
            if (!enabled) ui.disable();
            const DisclosureContent body = [&](toolkit::Ui&) { ++body_runs; };
            result = tech ? show_tech_disclosure(ui, options.id, options.title, options.default_open, body)
                          : show_disclosure(ui, options, body);
            // Must come after the section, since before it the key would not have been consumed
            // yet.
            later_sees_key = ctx.input().key_pressed(watched);
        });
    }
    // Repeats the way the section builds its key: the ui's id, the salt's value as a child number,
    // then "open". A change to that path in the component must be made here too, or the lookup
    // finds nothing and returns nullopt.
    std::optional<bool> stored_open() {
        const toolkit::WidgetId salt = tech ? options.id.child("tech-disclosure") : options.id;
        return harness.context().memory().read<bool>(kRootId.child_number(salt.value()).child("open"));
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    // The chevron's turn in radians, from its tip (the middle point, 2.2 points from the centre).
    float chevron_angle() const {
        const auto paths = only<toolkit::PathShape>(shapes());
        const auto& p = paths.at(0).points;
        // The ends' midpoint lies straight behind the tip, so the line between them gives the
        // direction. Closed points right, angle 0; open points down, a quarter turn, because y
        // grows downward.
        const toolkit::Vec2 centre{(p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f};
        const toolkit::Vec2 mid = p[1];
        // The tip sits 2.2 from the pivot, the ends' midpoint 2 behind it along the same axis.
        return std::atan2(mid.y - centre.y, mid.x - centre.x);
    }
};

TEST(Disclosure, StoresOpenOnEveryClickAndOnlyThenWhileItEqualsTheDefault) {
    DisclosureRig rig;
    rig.options.default_open = true;
    rig.show();
    EXPECT_TRUE(rig.result.body_shown);
    EXPECT_EQ(rig.body_runs, 1);
    EXPECT_EQ(rig.stored_open(), std::nullopt);  // open as the default says: nothing stored

    rig.show(toolkit::testing::click({50, 10}));
    // The click takes effect in its own frame, without waiting for the next one.
    EXPECT_FALSE(rig.result.body_shown);
    EXPECT_TRUE(rig.result.header.changed);
    EXPECT_EQ(rig.stored_open(), std::optional(false));
    rig.show();
    EXPECT_EQ(rig.body_runs, 1);  // the body runs only while open

    rig.show(toolkit::testing::click({50, 10}));
    EXPECT_TRUE(rig.result.body_shown);
    EXPECT_EQ(rig.stored_open(), std::optional(true));  // stored though it equals the default
}

TEST(Disclosure, HeaderHeightFollowsDensityAndAccessibilityReportsTheOpenState) {
    for (const bool comfortable : {true, false}) {
        for (const bool boxed : {false, true}) {
            SCOPED_TRACE(std::to_string(comfortable) + std::to_string(boxed));
            DisclosureRig rig;
            rig.theme.comfortable = comfortable;
            rig.options.boxed = boxed;
            rig.show();
            EXPECT_FLOAT_EQ(rig.result.header.rect.height(), comfortable ? 36.0f : 32.0f);
            EXPECT_FLOAT_EQ(rig.result.header.rect.width(), 300.0f);
            const toolkit::AccessNode* node = rig.frame.access.node(rig.result.header.id);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->role, toolkit::AccessRole::Button);
            EXPECT_EQ(node->label, "Technical details");
            // A closed header must report false; a missing value would mean that the header has no
            // open state at all.
            EXPECT_EQ(node->selected, std::optional(false));
        }
    }
}

TEST(Disclosure, ChevronPointsRightClosedAndDownOpen) {
    const Color32 ink = Color32::from_rgb(200, 200, 200);
    const auto at = [&](float progress, Color32 colour) {
        return only<toolkit::PathShape>(testing::painted([&](const toolkit::Painter& p) {
                   paint_disclosure_chevron(p, {50, 50}, progress, colour);
               })).at(0);
    };
    const auto right = at(0.0f, ink);
    EXPECT_EQ(right.points, (std::vector<toolkit::Vec2>{{48, 46}, {52.2f, 50}, {48, 54}}));
    EXPECT_FALSE(right.closed);
    EXPECT_FLOAT_EQ(right.stroke.width, 1.5f);
    const auto down = at(1.0f, ink);
    const toolkit::Vec2 expected[] = {{54, 48}, {50, 52.2f}, {46, 48}};
    // The open points come from a quarter turn about (50, 50), which takes an offset (x, y) to
    // (−y, x): the end at (−2, −4) goes to (4, −2), that is (54, 48). The sine and cosine of that
    // angle are rounded, hence the tolerance.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(down.points[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(down.points[i].y, expected[i].y, 1e-5f);
    }
    EXPECT_EQ(at(7.0f, ink).points, down.points);  // progress is clamped
    // The path is still emitted with a transparent colour, or at(0) would throw; only its stroke
    // width drops to zero.
    EXPECT_FLOAT_EQ(at(0.0f, Color32::transparent()).stroke.width, 0.0f);
}

TEST(Disclosure, ChevronTurnsBySmoothstepOrJumpsWithoutMotion) {
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        DisclosureRig rig;
        rig.theme.reduce_motion = reduce;
        rig.show();
        EXPECT_NEAR(rig.chevron_angle(), 0.0f, 1e-5f);
        rig.show(toolkit::testing::click({50, 10}));
        if (!reduce) {
            // Half the 0.2 s has passed at the next frame: smoothstep(0.5) = 0.5 of the turn.
            rig.harness.advance(0.1 - toolkit::testing::Harness::kFrameStep);
            rig.show();
            EXPECT_NEAR(rig.chevron_angle(), kQuarter * 0.5f, 1e-3f);
            rig.harness.advance(0.1);
            rig.show();
        }
        // Without motion this reads the click's own frame, so the chevron must have jumped at
        // once; with motion, the full 0.2 s have passed by now.
        EXPECT_NEAR(rig.chevron_angle(), kQuarter, 1e-5f);
    }
}

TEST(Disclosure, SpaceOrEnterOnTheFocusedHeaderTogglesOnceAndIsConsumed) {
    for (const Key key : {Key::Space, Key::Enter}) {
        DisclosureRig rig;
        rig.show();
        // The first show supplied the header's id. Focus is requested in a frame without the
        // section, and the show after it lets the header take the focus before the key arrives.
        rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, rig.result.header.id); });
        rig.show();
        // The pressed key is also the watched one; with the default, the Enter round would look
        // for Space and prove nothing.
        rig.show({toolkit::testing::press(key)}, key);
        EXPECT_TRUE(rig.result.body_shown);
        EXPECT_FALSE(rig.later_sees_key);
        rig.show({}, key);
        EXPECT_TRUE(rig.result.body_shown);  // one toggle, not two
        // The focus ring lies 1 point inside the header.
        bool ring = false;
        // The header starts at x = 0, so the left edge at 1 together with the 1.5 stroke picks out
        // the ring among the other rectangles.
        for (const auto& r : only<toolkit::RectShape>(rig.shapes())) ring |= r.stroke.width == 1.5f && r.rect.min.x == 1.0f;
        EXPECT_TRUE(ring);
    }
}

TEST(Disclosure, HoverFillOnlyWhileEnabledAndDisabledHeadersIgnoreClicks) {
    for (const bool enabled : {true, false}) {
        for (const bool boxed : {false, true}) {
            DisclosureRig rig;
            rig.enabled = enabled;
            rig.options.boxed = boxed;
            rig.show({toolkit::testing::move_to({50, 10})});
            // The pointer stays over the header, so this one frame serves both the fill check and
            // the toggle check.
            rig.show(toolkit::testing::click({50, 10}));
            const Color32 tint = toolkit::linear_scale_colour(rig.theme.accent_tint, 0.45f);
            bool filled = false;
            for (const auto& r : only<toolkit::RectShape>(rig.shapes())) {
                if (r.fill == tint) {
                    filled = true;
                    EXPECT_EQ(r.radius, toolkit::CornerRadius::same(boxed ? 7 : 6));
                }
            }
            // The loop checks radii only on shapes it finds, so this line is what makes a missing
            // fill fail, and a fill on a disabled header too.
            EXPECT_EQ(filled, enabled);
            EXPECT_EQ(rig.result.body_shown, enabled);
            EXPECT_EQ(rig.stored_open(), enabled ? std::optional(true) : std::nullopt);
        }
    }
}

TEST(Disclosure, BoxedFrameFollowsTheOpenState) {
    DisclosureRig rig;
    rig.options.boxed = true;
    rig.show();
    // Reads the shapes anew on every call, so it describes the box of the latest show.
    const auto box = [&] { return only<toolkit::RectShape>(rig.shapes()).at(0); };
    const Color32 closed = mix_colours(rig.theme.raised, rig.theme.surface, 0.42f);
    EXPECT_EQ(box().fill, closed);
    EXPECT_EQ(box().stroke, (toolkit::Stroke{1.0f, mix_colours(closed, rig.theme.border, 0.48f)}));
    EXPECT_EQ(box().radius, toolkit::CornerRadius::same(8));
    rig.show(toolkit::testing::click({50, 10}));
    // The colours are read one frame after the click, when the section is open from the start of
    // the frame.
    rig.show();
    EXPECT_EQ(box().fill, rig.theme.raised);
    // The hairline under the header, 10 points in from each side (the other line is the top light).
    const auto lines = only<toolkit::SegmentShape>(rig.shapes());
    // Fixes the count before indexing: the hairline is painted first and the top light second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].a.y, 36.0f);
    EXPECT_FLOAT_EQ(lines[0].a.x, 10.0f);
    EXPECT_FLOAT_EQ(lines[0].b.x, 290.0f);
    EXPECT_EQ(lines[0].stroke.color, mix_colours(rig.theme.raised, rig.theme.border, 0.45f));
    EXPECT_FLOAT_EQ(lines[1].a.y, 1.0f);
}

TEST(Disclosure, TechnicalDetailsUseTheFileCodeIconAndTheirOwnSalt) {
    // Pins the icon's number at compile time, so a reordered enum stops the build here.
    static_assert(static_cast<int>(IconId::FileCode) == 56);
    DisclosureRig rig;
    rig.tech = true;
    rig.options.id = toolkit::WidgetId::from_text("error-sheet");
    rig.show(toolkit::testing::click({50, 10}));
    EXPECT_TRUE(rig.result.body_shown);
    EXPECT_EQ(rig.stored_open(), std::optional(true));
    // Plain: the title follows the chevron (6 + 20) and the 22 points of the icon.
    const auto texts = only<toolkit::TextShape>(rig.shapes());
    // The rig's body paints nothing, so the title is the only text although the section is open.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].pos.x, 48.0f);
}

}  // namespace
}  // namespace veltrane::ui_kit
