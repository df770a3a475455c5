/*
 * Checks which font a label gets from its key, text, size and compact flag, and which characters
 * the label families cover. The font test asks once before the named families are registered and
 * again afterwards through the same context, so the order of its steps matters. The coverage test
 * calls its functions directly and needs no context.
 */
#include "app/views/common/styled_label_font.h"

#include <gtest/gtest.h>

#include "app/views/common/label_coverage.h"
#include "toolkit/testing/harness.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/heading_font.h"

namespace veltrane {
namespace {

using toolkit::FontId;
using toolkit::named_family;

// A context whose fonts hold "barlow" and "script" families (any face serves: only the names are asked).
void register_families(toolkit::Context& ctx) {
    toolkit::FontDefinitions fonts = toolkit::default_font_definitions();
    // front() needs the default proportional family to hold at least one face.
    const std::string face = fonts.family(toolkit::proportional_family()).front();
    for (const char* key : {"barlow", "script"}) fonts.insert_into_family(named_family(key), face, toolkit::FontPriority::Highest);
    ctx.set_fonts(std::move(fonts));
}

TEST(StyledLabelFont, FamiliesSizesAndFallbacks) {
    toolkit::testing::Harness harness;
    toolkit::Context& ctx = harness.context();
    const FontId heading14 = ui_kit::heading_font(*ctx.style(), 14.0f);
    // The same arguments head the table below, where the registered family wins and the size stays
    // 17.
    EXPECT_EQ(styled_label_font(ctx, "barlow", "Integrated", 17.0f, true), heading14);  // not registered yet
    register_families(ctx);
    const FontId heading18 = ui_kit::heading_font(*ctx.style(), 18.0f);
    struct Case {
        const char* key;
        const char* text;
        float size;
        bool compact;
        FontId expected;
    };
    // The fallback rows fit a cap of 14 when compact and 18 otherwise: 24 becomes 18, while 12
    // stays 12.
    const Case cases[] = {
        {"barlow", "Integrated", 17.0f, true, {17.0f, named_family("barlow")}},
        {"barlow", "Интеграл", 20.0f, true, heading14},          // Cyrillic: no fallback covers it
        {"barlow", "Интеграл", 24.0f, false, heading18},
        {"barlow", "Интеграл", 12.0f, false, ui_kit::heading_font(*ctx.style(), 12.0f)},
        {"script", "Ω", 22.0f, false, {22.0f, named_family("script")}},  // below U+0530 stays in script
        {"barlow", "Left\u2013right\u2019s", 17.0f, true, {17.0f, named_family("barlow")}},
        {"mono", "-12.5", 11.0f, true, {11.0f, toolkit::monospace_family()}},
        {"barlow", "综合响度", 20.0f, false, heading18},          // these faces hold no Chinese characters
        {"engraved", "Depth", 15.0f, true, heading14},             // not registered
    };
    for (const Case& c : cases) EXPECT_EQ(styled_label_font(ctx, c.key, c.text, c.size, c.compact), c.expected) << c.text;
}

TEST(StyledLabelFont, PlainTextAndCoverage) {
    EXPECT_TRUE(plain_label_text("Ärger \u0245 \u2011\u2013\u2019"));
    EXPECT_FALSE(plain_label_text("\u0250"));
    // The en dash U+2013 passes above, but its neighbour the em dash U+2014 does not.
    EXPECT_FALSE(plain_label_text("\u2014"));
    EXPECT_TRUE(label_family_covers("stamp", "ASCII only"));
    for (const char* key : {"brush", "stamp", "engraved", "block"}) {
        // U+3400 starts a block of Chinese characters, so a Latin or Cyrillic letter in the
        // coverage would fail here.
        for (const char32_t c : label_coverage(key)) EXPECT_TRUE(c >= 0x3400) << key;  // Chinese characters only
        EXPECT_FALSE(label_family_covers(key, "响度")) << key;
    }
}

}  // namespace
}  // namespace veltrane
