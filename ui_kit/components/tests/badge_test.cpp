/*
 * Checks the badge at two levels: its size and text shift as plain arithmetic, and then a whole
 * badge painted through the test harness in both palettes. The painted check reads the frame's
 * shapes for the colours and its accessibility tree for the role and label.
 */
#include "ui_kit/components/badge.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::only;

TEST(Badge, SizeAroundTheText) {
    struct Case {
        toolkit::Vec2 text;
        toolkit::Vec2 badge;
    };
    // The badge adds 14 points to the width and 6 to the height, rounds up, and is at least 20
    // tall: 30.2 + 14 = 44.2 gives 45, and 13 + 6 = 19 gives 20.
    for (const Case& c : {Case{{30, 13}, {44, 20}}, Case{{30, 28}, {44, 34}}, Case{{0, 0}, {14, 20}}, Case{{30.2f, 14.5f}, {45, 21}}}) {
        SCOPED_TRACE(c.text.x);
        EXPECT_EQ(badge_size(c.text).x, c.badge.x);
        EXPECT_EQ(badge_size(c.text).y, c.badge.y);
    }
}

TEST(Badge, OpticalShiftIsLimitedToOneAndAHalfPoints) {
    struct Case {
        float height, middle, shift;
    };
    // The shift is half the height minus the middle, held within ±1.5: 6.5 − 7 = −0.5, while 6.5 −
    // 10 = −3.5 stops at −1.5.
    for (const Case& c : {Case{13, 7, -0.5f}, Case{13, 5.5f, 1.0f}, Case{13, 10, -1.5f}, Case{28, 7, 1.5f}}) {
        EXPECT_FLOAT_EQ(badge_optical_shift(c.height, c.middle), c.shift);
    }
}

TEST(Badge, EveryKindTintsAtAlpha20AndOutlinesAt44InBothPalettes) {
    for (const KitTheme& theme : {dark_theme(), light_theme()}) {
        for (const BadgeKind kind : {BadgeKind::Neutral, BadgeKind::Accent, BadgeKind::Success, BadgeKind::Warning, BadgeKind::Danger}) {
            SCOPED_TRACE(static_cast<int>(kind));
            toolkit::testing::Harness harness;
            toolkit::Response response;
            const auto frame = harness.run([&](toolkit::Context& ctx) {
                install_theme(theme, ctx, false);
                toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
                response = show_badge(ui, {"v1.2", kind});
            });
            const toolkit::RectShape pill = only<toolkit::RectShape>(testing::frame_shapes(frame)).at(0);
            const Color32 c = badge_colour(kind, theme);
            // The expected colour goes through the same conversion as a tint, so the comparison
            // holds however Color32 stores alpha.
            EXPECT_EQ(pill.fill, Color32::from_unmultiplied(c.r, c.g, c.b, 20));
            EXPECT_EQ(pill.fill.a, 20);
            EXPECT_EQ(pill.stroke.color, Color32::from_unmultiplied(c.r, c.g, c.b, 44));
            EXPECT_EQ(pill.stroke.color.a, 44);
            const toolkit::AccessNode* node = frame.access.node(response.id);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->role, toolkit::AccessRole::Label);
            EXPECT_EQ(node->label, "v1.2");
        }
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
