// The application object's hooks, its creator and the decorative font families, through the headless
// harness; fc-query is the outside reader of every embedded font file.

#include "app/shell/studio_app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <variant>

#include "base/test_support/scratch_folder.h"
#include "app/shell/decor_fonts.h"
#include "app/shell/program_window.h"
#include "base/test_support/run_program.h"
#include "toolkit/paint/shape.h"
#include "toolkit/testing/harness.h"
#include "toolkit/text/font_faces.h"
#include "toolkit/text/text_layout.h"

namespace veltrane {
namespace {

using toolkit::testing::Harness;
namespace command = toolkit::viewport_command;

// What fc-query reads in an embedded font file.
std::string fc_query(std::span<const uint8_t> bytes, const char* format) {
    // A run that ends with a nonzero status becomes an empty string. That matches neither a face
    // name nor "False", so a font file fc-query cannot read fails the comparison instead of
    // passing unnoticed.
    const auto run = test::run_program_on_bytes({"fc-query", "--format", format}, bytes);
    return run.status == 0 ? run.output : std::string();
}

TEST(DecorFonts, EightFamiliesOfOneEmbeddedFontEach) {
    // The key names the family in the studio, the face is what the font file calls itself, and the
    // two need not agree. Two keys may also share a face: "barlow" and "stamp" both expect Bebas
    // Neue, "serif" and "engraved" both expect EB Garamond.
    const struct {
        const char* key;
        const char* face;  // the family name fc-query reads in the file
        std::vector<toolkit::FontVariation> variations;
    } rows[] = {
        {"barlow", "Bebas Neue", {}},
        {"serif", "EB Garamond", {}},
        {"script", "Dancing Script", {}},
        {"digital", "DSEG7 Classic", {toolkit::font_variation("wght", 850.0f)}},
        {"brush", "Kaushan Script", {}},
        {"stamp", "Bebas Neue", {}},
        {"engraved", "EB Garamond", {}},
        {"block", "League Spartan", {}},
    };
    // The definitions are taken out of the frame into a local, because the faces and the lookups
    // below use them after the run has ended.
    Harness harness;
    toolkit::FontDefinitions fonts;
    harness.run([&](toolkit::Context& ctx) {
        default_app_state(ctx, false);
        fonts = ctx.fonts().definitions();
    });
    // An assertion and not an expectation: the loop indexes decor_fonts() by the row number, so a
    // shorter list would be read past its end.
    ASSERT_EQ(decor_fonts().size(), std::size(rows));
    toolkit::FontFaces faces(fonts);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(decor_fonts()[i].key, row.key) << "in the studio's order";
        const auto family = fonts.family(toolkit::named_family(row.key));
        // The family must hold its own font and no other. A second font in the list could draw a
        // missing glyph and hide the gap.
        ASSERT_EQ(std::vector<std::string>(family.begin(), family.end()), std::vector<std::string>{row.key});
        const toolkit::FontData* data = fonts.font(row.key);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->bytes.data(), decor_fonts()[i].bytes.data()) << "the embedded bytes, not a copy";
        EXPECT_EQ(data->tweak, toolkit::FontTweak{});
        EXPECT_EQ(data->variations, row.variations);

        // Laying out real text proves the font is usable, not just registered. The sample has 8
        // letters, a space and 4 digits, which gives the 13 glyphs expected in one row.
        const toolkit::Galley galley = toolkit::layout_text(
            faces, toolkit::LayoutJob::simple("Veltrane 0123", {18.0f, toolkit::named_family(row.key)}, {}), 1.0f);
        ASSERT_EQ(galley.rows.size(), 1u);
        ASSERT_EQ(galley.rows[0].glyphs.size(), 13u);
        for (const toolkit::PlacedGlyph& glyph : galley.rows[0].glyphs)
            EXPECT_EQ(glyph.font, faces.font_index(row.key)) << "a fallback drew " << static_cast<char>(glyph.c);

        EXPECT_EQ(fc_query(data->bytes, "%{family[0]}"), row.face);
        EXPECT_EQ(fc_query(data->bytes, "%{variable}"), "False")
            << "no face has variation axes: the weight of \"digital\" is carried and skipped";
    }
}

TEST(StudioApp, HooksKeepTheWindowInItsLimitsAndDrawTheStudioPage) {
    Harness harness;
    harness.base_input().viewport.monitor_size = toolkit::Vec2{1920, 1080};
    harness.base_input().screen_rect = {{0, 0}, {1180, 760}};
    std::unique_ptr<StudioApp> app;
    harness.run([&](toolkit::Context& ctx) { app = default_app_state(ctx, false); });
    // Both hooks run in one frame, logic first, so the window commands and the drawn shapes can be
    // read from the same output.
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        app->frame_logic(ctx);
        app->frame_ui(ctx);
    });
    // The flag is overwritten at each MinInnerSize command, so the last one in the frame decides
    // the result.
    bool minimum_sent = false;
    for (const auto& c : frame.platform.commands)
        if (const auto* min = std::get_if<command::MinInnerSize>(&c)) minimum_sent = min->size == toolkit::Vec2{900, 600};
    EXPECT_TRUE(minimum_sent);
    // The texts are gathered in layer and shape order, so the comparisons below also fix the order
    // in which the page draws. A text held inside another kind of shape is not picked up.
    std::vector<std::string> texts;
    for (const auto& layer : frame.shapes) {
        for (const auto& shape : layer.shapes) {
            if (const auto* text = std::get_if<toolkit::TextShape>(&shape.shape)) texts.push_back(text->galley->job.text);
        }
    }
    // The title band (product, project, menus), the transport band (icon buttons, the time, the listen
    // chips), the status band (the message: no stream runs, so no rate and latency), then the central area.
    const std::vector<std::string> page = {"Veltrane", "Demo", "File", "Edit", "Listen", "View", "Help",
                                           "00:00.0", "Stereo", "Bypass", "Match level", "Ready"};
    const std::vector<std::string> tabs = {"Overview", "Tone", "Contour", "Dynamics", "Colour", "Image", "Limit"};
    // Checked before any iterator arithmetic: taking the first 12 page texts from a shorter list
    // would step past its end.
    ASSERT_GE(texts.size(), page.size() + tabs.size());
    EXPECT_EQ(std::vector(texts.begin(), texts.begin() + page.size()), page) << "no Cancel while idle";
    // The search starts behind the page's texts. If the first tab is missing, the iterator equals
    // the end, the distance is 0 and the next assertion stops the test before the range is built.
    const auto first_tab = std::find(texts.begin() + page.size(), texts.end(), tabs[0]);
    ASSERT_GE(texts.end() - first_tab, std::ptrdiff_t(tabs.size()));
    EXPECT_EQ(std::vector(first_tab, first_tab + tabs.size()), tabs) << "the controls pane's tab strip";
    EXPECT_EQ(app->clear_colour(*harness.context().style()), toolkit::Color32::from_unmultiplied(12, 12, 12, 180));
    EXPECT_EQ(app->auto_save_interval(), 30.0);
    EXPECT_TRUE(app->settled());

    // A fresh harness, so the hosted state is built in a context the standalone application has
    // not touched.
    Harness hosted;
    hosted.run([&](toolkit::Context& ctx) { EXPECT_EQ(default_app_state(ctx, true)->state().files.status, "Host input"); });
}

TEST(StudioApp, WindowOptions) {
    const test::ScratchFolder scratch("window-options");
    const std::string data_home = scratch.path().string();
    ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    // The options are worked out at the call, so XDG_DATA_HOME must already point at the scratch
    // folder. The later calls in this test see other environments.
    const toolkit::shell::NativeOptions options = native_window_options();
    EXPECT_EQ(options.memory_file, data_home + "/com.ostrelsoftware.veltrane/toolkit-memory.bin");
    EXPECT_EQ(options.title, "Veltrane");
    EXPECT_EQ(options.app_name, "Veltrane");
    EXPECT_EQ(options.app_id, "com.ostrelsoftware.veltrane");
    EXPECT_EQ(options.inner_size, (toolkit::Vec2{1180, 760}));
    EXPECT_FALSE(options.decorated) << "the page draws its own title band and window buttons";
    EXPECT_FALSE(options.screenshot);
    EXPECT_FALSE(options.icon_png.empty());

    // No folder for the data: the window goes without persisted memory, and nothing is reported.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // HOME has to be gone as well, since by the XDG convention it supplies the default data folder
    // when XDG_DATA_HOME is not set.
    EXPECT_FALSE(native_window_options().memory_file);
    ::setenv("HOME", home.c_str(), 1);

    ::setenv("VELTRANE_SCREENSHOT", "/tmp/start.png", 1);
    // The screenshot request is a separate step that changes finished options in place, so a
    // caller needs both calls, in this order.
    toolkit::shell::NativeOptions screenshot = native_window_options();
    apply_screenshot_request(screenshot);
    ::unsetenv("VELTRANE_SCREENSHOT");
    EXPECT_EQ(screenshot.screenshot, "/tmp/start.png");
    EXPECT_EQ(screenshot.screenshot_timeout, 20.0);
}

}  // namespace
}  // namespace veltrane
