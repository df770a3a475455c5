// The title brand's widths over the room it is given, where the mark, name and tag go, the colours of the
// name, and the program's own brand with and without the "barlow" family.
#include "app/views/studio/title_brand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "toolkit/testing/harness.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/fonts/heading_font.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

namespace tt = toolkit::testing;
using toolkit::Color32;
using toolkit::FontId;

// The origin is away from zero, so a position that leaves out the region's own offset fails the
// checks on x.
constexpr float kLeft = 20.0f;
constexpr float kTop = 8.0f;
const FontId kName{14.0f, toolkit::proportional_family()};
// Has two uses: the colour handed to with_brand_style here, and the colour application_title_brand
// must arrive at by itself.
const Color32 kGold = Color32::from_rgb(255, 201, 121);

// Keeps one harness over several show calls, so pointer position and time carry on from frame to
// frame. Each call replaces the response, the measured widths and the frame.
struct BrandRun {
    tt::Harness harness;
    toolkit::Response response;
    float spacing = 0.0f;
    float title_width = 0.0f;
    float tag_width = 0.0f;  // the whole tag at 12 points
    tt::FrameResult frame;

    // Lays the brand out in a region exactly as wide as the given room. The widths are measured
    // inside the frame, where the painter and its fonts are at hand, and with the brand's own font
    // where it has one.
    void show(float available, const TitleBrand& brand, std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{kLeft, kTop}, {kLeft + available, kTop + 40}},
                                                       toolkit::Layout::left_to_right(toolkit::Align::Center)));
            spacing = ui.item_spacing().x;
            title_width = ui_kit::measure_text(ui.painter(), brand.title, brand.font.value_or(kName));
            tag_width = ui_kit::measure_text(ui.painter(), brand.tag, {12.0f, toolkit::proportional_family()});
            response = show_title_brand(ui, brand);
        });
    }
    std::vector<toolkit::TextShape> texts() const { return ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame)); }
};

// The style is applied last, and what with_brand_style returns is the brand under test.
TitleBrand brand_of(std::string title, std::string tag, float reserved) {
    TitleBrand brand;
    brand.title = std::move(title);
    brand.hover_text = "About Veltrane";
    brand.tag = std::move(tag);
    brand.reserved = reserved;
    brand.compact = true;
    return with_brand_style(brand, kName, kGold);
}

TEST(TitleBrand, WidthFollowsTheRoomLeftBesideTheReservedWidth) {
    // v = available − reserved − spacing; the expected width is given in terms of the measured title (W)
    // and tag (T) widths.
    struct Case {
        const char* what;
        // Not used as given in two cases: the cut name and the narrow tag depend on measured
        // widths, so the loop works out their value itself.
        float v;  // the room the brand is offered
        const char* tag;
        float reserved;
        bool name;  // the name is drawn
        bool tag_drawn;
    };
    const Case cases[] = {
        {"whole name", 400.0f, "", 180.0f, true, false},
        {"name and tag", 400.0f, "beta", 0.0f, true, true},
        {"name cut to the room", 100.0f, "", 60.0f, true, false},
        {"too narrow for 48 points of name: mark only", 95.0f, "", 120.0f, false, false},
        {"narrower than the mark", 20.0f, "", 0.0f, false, false},
        {"no room at all", -30.0f, "", 50.0f, false, false},
        {"tag room under 48: no tag", 0.0f, "beta", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrandRun run;
        // The case's text doubles as its key here and further down, so rewording it in the table
        // alone would switch off the special handling.
        const bool cut_case = std::string_view(c.what) == "name cut to the room";
        TitleBrand brand = brand_of(cut_case ? "Veltrane Mastering Studio" : "Veltrane", c.tag, c.reserved);
        run.show(400.0f, brand);  // measures W, T and the spacing
        const float w = run.title_width;
        float v = c.v;
        // The name part takes W + 44 and the gap before the tag 14, which leaves 47 points for the
        // tag, one short of the 48 it needs.
        if (std::string_view(c.what) == "tag room under 48: no tag") v = w + 44.0f + 14.0f + 47.0f;
        if (cut_case) v = w;  // F = W − 48: at least 48, less than W
        // Solves the formula above for the available width, so the brand ends up with exactly v.
        const float available = v + c.reserved + run.spacing;
        run.show(available, brand);
        // A room of −30 counts as 0, and the expected width is then 0 as well.
        const float room = std::max(v, 0.0f);
        // The mark alone takes 32. With v = 95 the name would get 95 − 48 = 47, under its minimum
        // of 48, so 32 remains; with v = 20 the final minimum cuts that to 20.
        float expected = 32.0f;
        // The name gets the room less 48, but no more than its own width W. With 400 points of
        // room and a short name this is W + 44.
        if (c.name) expected = std::min(std::max(room - 48.0f, 0.0f), w) + 44.0f;
        if (c.tag_drawn) expected += run.tag_width + 14.0f;
        EXPECT_NEAR(run.response.rect.width(), std::min(room, expected), 0.01f);
        EXPECT_FLOAT_EQ(run.response.rect.height(), 28.0f);

        const auto texts = run.texts();
        // Searches by the first letters because a cut name no longer equals its title; the
        // ellipsis is checked separately.
        const auto name = std::find_if(texts.begin(), texts.end(), [](const toolkit::TextShape& t) {
            return t.galley->job.text.starts_with("Vel");
        });
        EXPECT_EQ(name != texts.end(), c.name);
        if (name != texts.end()) {
            EXPECT_NEAR(name->pos.x, kLeft + 32.0f, 0.01f);
            EXPECT_EQ(name->galley->job.text.ends_with("…"), cut_case);
        }
        const bool tag_shown = std::any_of(texts.begin(), texts.end(), [](const toolkit::TextShape& t) { return t.galley->job.text == "beta"; });
        EXPECT_EQ(tag_shown, c.tag_drawn);
        const auto dots = ui_kit::testing::only<toolkit::CircleShape>(ui_kit::testing::frame_shapes(run.frame));
        // The dot before the tag is told from other circles by its exact radius.
        const auto dot = std::find_if(dots.begin(), dots.end(), [](const toolkit::CircleShape& d) { return d.radius == 1.35f; });
        EXPECT_EQ(dot != dots.end(), c.tag_drawn);
        if (dot != dots.end()) {
            // The name part ends at W + 44, and the dot sits 2 points before that end.
            EXPECT_NEAR(dot->center.x, kLeft + w + 44.0f - 2.0f, 0.01f);
        }
    }
}

TEST(TitleBrand, NameColourHoverTextCursorAndMark) {
    BrandRun run;
    const TitleBrand brand = brand_of("Veltrane", "", 0.0f);
    // The pointer starts far outside the brand, so the first colour read is the one without hover.
    run.show(400.0f, brand, {tt::move_to({300, 300})});
    // An override on the text shape wins over the colour in its first section. If the name is not
    // drawn, the transparent result matches neither expected colour.
    const auto colour_of_name = [&] {
        for (const auto& t : run.texts()) {
            if (t.galley->job.text == "Veltrane") return t.override_color.value_or(t.galley->job.sections.at(0).format.color);
        }
        return Color32::transparent();
    };
    EXPECT_EQ(colour_of_name(), kGold);
    // The mark (the picture, or the waveform standing in for it) sits in the 28-point square centred 13
    // points in.
    float low = 1e9f, high = -1e9f;
    // The bounds start inverted, so the first point sets both of them.
    const auto take = [&](toolkit::Vec2 p) { low = std::min(low, p.x), high = std::max(high, p.x); };
    // Takes in the paths, meshes and segments of the whole frame. The test can do so because the
    // brand is all that is drawn; another line or mesh in the frame would widen the range.
    for (const auto& s : ui_kit::testing::frame_shapes(run.frame)) {
        if (const auto* path = std::get_if<toolkit::PathShape>(&s.shape)) {
            for (const auto p : path->points) take(p);
        }
        if (const auto* mesh = std::get_if<toolkit::MeshShape>(&s.shape)) {
            for (const auto& v : mesh->mesh.vertices) take(v.pos);
        }
        if (const auto* segment = std::get_if<toolkit::SegmentShape>(&s.shape)) {
            take(segment->a);
            take(segment->b);
        }
    }
    // With nothing found the bounds are still inverted, and the test stops here before the
    // midpoint is computed.
    ASSERT_LT(low, high);
    EXPECT_NEAR((low + high) / 2.0f, kLeft + 13.0f, 1.5f);
    // The square reaches 14 points either side of its centre at 13, so its right edge is at 27;
    // the rest is rounding room.
    EXPECT_LE(high, kLeft + 27.01f);

    const toolkit::Vec2 over = toolkit::rect_center(run.response.rect);
    run.show(400.0f, brand, {tt::move_to(over)});
    run.show(400.0f, brand, {tt::move_to(over)});
    EXPECT_EQ(colour_of_name(), ui_kit::chrome_colours(run.harness.context()).text);
    EXPECT_EQ(run.frame.platform.cursor, toolkit::CursorIcon::PointingHand);
    // The brand is the one widget shown, so the first button node is its own. Its label is the
    // hover text, not the title.
    const auto node = std::find_if(run.frame.access.nodes.begin(), run.frame.access.nodes.end(),
                                   [](const toolkit::AccessNode& n) { return n.role == toolkit::AccessRole::Button; });
    ASSERT_NE(node, run.frame.access.nodes.end());
    EXPECT_EQ(node->label, "About Veltrane");
    // Two seconds pass with the pointer at rest, so the delay is over when the next frame draws
    // the hover text.
    run.harness.advance(2.0);
    run.show(400.0f, brand, {tt::move_to(over)});
    const auto texts = run.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.galley->job.text == "About Veltrane"; }));

    run.show(400.0f, brand, tt::click(over));
    EXPECT_TRUE(run.response.clicked);
}

// Runs four combinations, font family present or not in two languages, each on a new harness
// because fonts and language stay with the context.
TEST(TitleBrand, ApplicationBrandReservesTheMenuTitlesAndPicksBarlowWhenRegistered) {
    const std::array<std::string, 5> titles{"Presets", "Edit", "Listen", "View", "Help"};
    for (const bool barlow : {false, true}) {
        for (const ui_kit::LanguageCode language : {ui_kit::language::English, ui_kit::language::German}) {
            SCOPED_TRACE(::testing::Message() << (barlow ? "barlow" : "heading font") << " language " << int(language));
            tt::Harness harness;
            // Fonts and language are set in a frame of their own, so the brand is built in a later
            // one with both in place.
            harness.run([&](toolkit::Context& ctx) {
                if (barlow) {
                    toolkit::FontDefinitions fonts = ctx.fonts().definitions();
                    // The test family borrows the first monospace face: the name has to be
                    // registered, but no font file of its own is needed.
                    const std::string face = fonts.family(toolkit::monospace_family()).front();
                    fonts.insert_into_family(toolkit::named_family("barlow"), face, toolkit::FontPriority::Highest);
                    ctx.set_fonts(std::move(fonts));
                }
                // application_title_brand takes no language argument, so the hover text has to
                // follow the language set on the context.
                ui_kit::set_active_language(ctx, language);
            });
            harness.run([&](toolkit::Context& ctx) {
                toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {900, 44}}));
                const TitleBrand brand = application_title_brand(ui, titles);
                EXPECT_EQ(brand.title, "Veltrane");
                EXPECT_EQ(brand.hover_text, language == ui_kit::language::German ? "Über Veltrane" : "About Veltrane");
                EXPECT_EQ(brand.colour, kGold);
                EXPECT_TRUE(brand.compact);
                EXPECT_TRUE(brand.tag.empty());
                const FontId expected_font =
                    barlow ? FontId{19.0f, toolkit::named_family("barlow")} : ui_kit::heading_font(ui, 14.0f);
                EXPECT_EQ(brand.font, expected_font);
                const FontId button = ui.style().text_font(toolkit::TextStyle::Button);
                float reserved = 18.0f + 4.0f;  // 18, and one point between each two of the five titles
                // Each title adds its width in the button font plus 14 points. For five titles the
                // fixed part is 22 + 5 × 14 = 92, on top of the measured widths.
                for (const std::string& title : titles) reserved += ui_kit::measure_text(ui.painter(), title, button) + 14.0f;
                EXPECT_NEAR(brand.reserved, reserved, 0.01f);
            });
        }
    }
}

}  // namespace
}  // namespace veltrane
