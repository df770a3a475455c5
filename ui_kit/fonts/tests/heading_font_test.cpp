/*
 * Checks which font family headings take and that the size asked for is always used. The first
 * test walks the fallback order over hand-built styles; the second runs a real frame to show that
 * the lookup reads the style of the region it is given, not that of its parent.
 */
#include "ui_kit/fonts/heading_font.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/text/font_definitions.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::FontFamily;
using toolkit::FontId;
using toolkit::TextStyle;

TEST(HeadingFont, TakesTheFirstFamilyTheStyleHasAtTheGivenSize) {
    // None of the three sizes is 13.5, so a size taken from the style instead of the argument
    // would show up.
    const FontId override_font{20.0f, toolkit::named_family("override")};
    const FontId heading{18.0f, toolkit::named_family("heading")};
    const FontId body{12.0f, toolkit::monospace_family()};
    struct Case {
        const char* name;
        std::optional<FontId> override_font;
        std::map<TextStyle, FontId> styles;
        FontFamily expected;
    };
    // Small holds the heading font in the last two rows, so a lookup that took just any style
    // present would return the wrong family.
    const Case cases[] = {
        {"override first", override_font, {{TextStyle::Heading, heading}, {TextStyle::Body, body}}, override_font.family},
        {"heading", {}, {{TextStyle::Heading, heading}, {TextStyle::Body, body}}, heading.family},
        {"no heading: the body's family", {}, {{TextStyle::Body, body}, {TextStyle::Small, heading}}, body.family},
        {"neither: proportional", {}, {{TextStyle::Small, heading}}, toolkit::proportional_family()},
    };
    for (const Case& c : cases) {
        toolkit::Style style;
        style.override_font_id = c.override_font;
        // Replaces the whole map, so no default text style can fill a gap the row leaves on
        // purpose.
        style.text_styles = c.styles;
        EXPECT_EQ(heading_font(style, 13.5f), (FontId{13.5f, c.expected})) << c.name;
    }
}

TEST(HeadingFont, ReadsTheRegionsOwnStyle) {
    const FontId heading{18.0f, toolkit::named_family("region heading")};
    toolkit::testing::Harness harness;
    // Both start empty, so a closure that never ran would fail the first comparison below.
    std::optional<FontId> outside;
    std::optional<FontId> inside;
    harness.run({}, [&](toolkit::Context& ctx) {
        toolkit::Ui root(ctx, toolkit::UiOptions::at({{0.0f, 0.0f}, {400.0f, 300.0f}}, toolkit::Layout::top_down()));
        root.allocate_ui_with_layout({200.0f, 100.0f}, toolkit::Layout::top_down(), [&](toolkit::Ui& region) {
            region.style_mut().text_styles[TextStyle::Heading] = heading;
            inside = heading_font(region, 13.5f);
        });
        // Read after the region has changed its style, so a change that leaked into the parent
        // would be caught.
        outside = heading_font(root, 13.5f);
    });
    EXPECT_EQ(inside, (FontId{13.5f, heading.family}));
    EXPECT_NE(outside, inside) << "the region's change stays in the region";
}

}  // namespace
}  // namespace veltrane::ui_kit
