// Text styles as keys of the style's table, the font a style resolves to when the table lacks it, and the
// override a widget's text goes through.
#include "toolkit/style/style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace veltrane::toolkit {
namespace {

// Sizes differ from one another and from the default 14, so a lookup that lands on the wrong entry
// fails the comparison.
const FontId kBody{12.5f, {}};
const FontId kHeading{18.0f, {}};
const FontId kField{21.0f, {FontFamily::Kind::Named, "field"}};
const FontId kOverride{30.0f, {FontFamily::Kind::Monospace, {}}};

TEST(TextStyles, BuiltInsComeFirstInTheirOrderThenNamesByName) {
    // Kind is compared before name, which puts even the empty name after Heading. Names compare by
    // character code, so the capital in "Body" sorts it ahead of "alpha".
    const std::vector<TextStyle> expected = {TextStyle::Small,        TextStyle::Body,          TextStyle::Monospace,
                                             TextStyle::Button,       TextStyle::Heading,       TextStyle::named(""),
                                             TextStyle::named("Body"), TextStyle::named("alpha"), TextStyle::named("beta")};
    std::vector<TextStyle> shuffled(expected.rbegin(), expected.rend());
    // Swaps "alpha" with Monospace in the reversed list, so the sort starts from neither the right
    // order nor its exact mirror.
    std::swap(shuffled[1], shuffled[6]);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, expected);

    // A name that spells a built-in style is a style of its own, and equal styles hash alike.
    EXPECT_NE(TextStyle::named("Body"), TextStyle::Body);
    EXPECT_TRUE(TextStyle::named("Body").is_named());
    EXPECT_FALSE(TextStyle::Body.is_named());
    EXPECT_EQ(TextStyle::named("alpha").name(), "alpha");
    const std::unordered_set<TextStyle> set(expected.begin(), expected.end());
    // Equal sizes show that no two of the styles compare equal, including the built-in Body and
    // the name "Body".
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_TRUE(set.contains(TextStyle::named("beta")));
    // Two separately built objects are hashed, so the result has to depend on the contents and not
    // on the object.
    EXPECT_EQ(std::hash<TextStyle>{}(TextStyle::named("beta")), std::hash<TextStyle>{}(TextStyle::named("beta")));
}

TEST(TextStyles, FontOfFallsBackToBodyThenToTheDefaultFont) {
    struct Case {
        const char* name;
        std::map<TextStyle, FontId> table;
        TextStyle asked;
        FontId expected;
    };
    // "Field" against a registered "field" shows that lookup is case-sensitive. The last table
    // holds only Small, so returning just some available entry instead of the default font would
    // fail.
    const std::vector<Case> cases = {
        {"registered name", {{TextStyle::Body, kBody}, {TextStyle::named("field"), kField}}, TextStyle::named("field"), kField},
        {"missing name: Body", {{TextStyle::Body, kBody}}, TextStyle::named("field"), kBody},
        {"missing built-in: Body", {{TextStyle::Body, kBody}}, TextStyle::Heading, kBody},
        {"names are exact", {{TextStyle::Body, kBody}, {TextStyle::named("field"), kField}}, TextStyle::named("Field"), kBody},
        {"missing name without Body: default font", {{TextStyle::Small, kField}}, TextStyle::named("field"), FontId{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        style.text_styles = c.table;
        EXPECT_EQ(style.font_of(c.asked), c.expected);
    }
}

TEST(TextStyles, AWidgetsTextTakesTheOverrideFontThenTheOverrideStyle) {
    struct Case {
        const char* name;
        std::optional<FontId> override_font;
        std::optional<TextStyle> override_style;
        FontId expected;
    };
    // The widget's own style is Heading throughout, so kHeading is expected only with no override.
    // The "gone" row expects Body, which shows that a missing override style does not fall back to
    // the widget's own. The last row sets both overrides to prove which takes precedence.
    const std::vector<Case> cases = {
        {"no override: the widget's own style", {}, {}, kHeading},
        {"override by name", {}, TextStyle::named("field"), kField},
        {"override by a missing name: Body", {}, TextStyle::named("gone"), kBody},
        {"the override font wins", kOverride, TextStyle::named("field"), kOverride},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        style.text_styles = {{TextStyle::Body, kBody}, {TextStyle::Heading, kHeading}, {TextStyle::named("field"), kField}};
        style.override_font_id = c.override_font;
        style.override_text_style = c.override_style;
        EXPECT_EQ(style.text_font(TextStyle::Heading), c.expected);
    }
}

TEST(TextStyles, DarkAndLightStylesCarryTheFiveBuiltInsAndTakeNamedOnes) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Style style = default_style(dark);
        // Checks the table directly, because font_of would hide a missing entry by answering with
        // Body's font.
        for (const TextStyle& builtin : {TextStyle::Small, TextStyle::Body, TextStyle::Monospace, TextStyle::Button,
                                         TextStyle::Heading}) {
            EXPECT_TRUE(style.text_styles.contains(builtin));
        }
        // Had the lookup fallen back to Body, the family would be proportional.
        EXPECT_EQ(style.font_of(TextStyle::Monospace).family.kind, FontFamily::Kind::Monospace);
        style.text_styles[TextStyle::named("field")] = kField;
        EXPECT_EQ(style.font_of(TextStyle::named("field")), kField);
        // Five built-ins plus the one added name make 6, so the default table holds no further
        // entries.
        EXPECT_EQ(style.text_styles.size(), 6u);
    }
}

}  // namespace
}  // namespace veltrane::toolkit
