/*
 * Builds progress bars with new_progress_bar, draws each in a single harness frame, and checks
 * what was painted. show() installs the theme and the language before it draws, then gives back
 * the texts in paint order, the vertices of the last mesh and the response. The tests cover how a
 * bar is set up, which texts it shows and how its tone reaches the band. The last one also reads
 * the harness's memory to see under which id a bar keeps its fill.
 */
#include "ui_kit/dialogs/labelled_progress_bar.h"

#include <gtest/gtest.h>

#include <limits>

#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using testing::only;

// The texts and the band of one bar shown 200 points wide in a language.
struct Shown {
    std::vector<std::string> texts;
    std::vector<toolkit::Vertex> band;
    toolkit::Response response;
};

// The harness is new on every call, so no glide or language carries over from one shown bar to the
// next.
Shown show(const ProgressBar& bar, LanguageCode language = language::English, const KitTheme& theme = dark_theme()) {
    toolkit::testing::Harness harness;
    Shown shown;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        install_theme(theme, ctx, false);
        set_active_language(ctx, language);
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {200, 100}}));
        shown.response = show_progress_bar(ui, bar);
    });
    for (const auto& text : only<toolkit::TextShape>(testing::frame_shapes(frame))) shown.texts.push_back(text.galley->job.text);
    const auto meshes = only<toolkit::MeshShape>(testing::frame_shapes(frame));
    // With no mesh painted the band stays empty, so callers check its size before they index it.
    if (!meshes.empty()) shown.band = meshes.back().mesh.vertices;
    return shown;
}

TEST(LabelledProgressBar, NewBarsClampTheFractionAndNeverHaveIdZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Infinity is treated like NaN and gives 0, while a finite 3.0 is clamped to 1.
    for (const auto& [given, kept] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {nan, 0.0f}, {inf, 0.0f}}) {
        const ProgressBar bar = new_progress_bar("uk-download-bar", given);
        EXPECT_FLOAT_EQ(bar.fraction, kept) << given;
        EXPECT_FLOAT_EQ(bar.height, 6.0f);
        EXPECT_EQ(bar.tone, ProgressTone::Accent);
        EXPECT_FALSE(bar.indeterminate || bar.show_percent);
    }
    EXPECT_EQ(new_progress_bar("uk-download-bar", 0).id, toolkit::WidgetId::from_text("uk-download-bar").value());
    EXPECT_NE(new_progress_bar("uk-download-bar", 0).id, new_progress_bar("uk-checking-bar", 0).id);
    // Id 0 is replaced by 1; other numbers, such as 77, pass through unchanged.
    EXPECT_EQ(progress_bar_id(0), 1u);
    EXPECT_EQ(progress_bar_id(77), 77u);
}

TEST(LabelledProgressBar, PercentageByLanguageAndValueText) {
    struct Case {
        float fraction;
        LanguageCode language;
        bool indeterminate;
        std::optional<std::string> value;
        std::vector<std::string> texts;  // value first, then the label
    };
    // The percentage is cut, not rounded: 0.996 is 99.6 and shows 99%, so 100% is left for a full
    // bar. French and German put a no-break space before the sign. An indeterminate bar drops the
    // percentage but still shows a value text.
    const Case cases[] = {
        {0.996f, language::English, false, {}, {"99%", "Download"}},
        {1.0f, language::English, false, {}, {"100%", "Download"}},
        {0.42f, language::French, false, {}, {"42\u00A0%", "Download"}},
        {0.42f, language::German, false, {}, {"42\u00A0%", "Download"}},
        {0.42f, language::Portuguese, false, {}, {"42%", "Download"}},
        {0.42f, language::English, true, {}, {"Download"}},
        {0.42f, language::English, true, "3 of 7", {"3 of 7", "Download"}},
    };
    for (const Case& c : cases) {
        ProgressBar bar = new_progress_bar("bar", c.fraction);
        bar.label = "Download";
        bar.show_percent = true;
        bar.indeterminate = c.indeterminate;
        bar.value_text = c.value;
        EXPECT_EQ(show(bar, c.language).texts, c.texts) << c.fraction << " " << int(c.language);
    }
    ProgressBar cut = new_progress_bar("bar", 0.5f);
    cut.label = "Downloading the update package from the release server";
    // Without show_percent or a value text the label is the only text, and 200 points are too few
    // for it, so it ends in an ellipsis.
    const auto texts = show(cut).texts;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("…"), std::string::npos);
}

TEST(LabelledProgressBar, ToneColoursTheFillAndTheIdFollowsTheScope) {
    const KitTheme theme = light_theme();
    const std::pair<ProgressTone, toolkit::Color32> tones[] = {
        {ProgressTone::Muted, theme.text_muted}, {ProgressTone::Accent, theme.accent}, {ProgressTone::Success, theme.success},
        {ProgressTone::Warning, theme.warning}, {ProgressTone::Danger, theme.danger}};
    for (const auto& [tone, colour] : tones) {
        EXPECT_EQ(progress_tone_colour(tone, theme), colour);
        ProgressBar bar = new_progress_bar("bar", 1.0f);
        bar.tone = tone;
        const Shown shown = show(bar, language::English, theme);
        ASSERT_EQ(shown.band.size(), 6u);
        EXPECT_EQ(shown.band[2].color, colour);  // the middle stop is the fill colour itself
    }
    // The bar's fill is kept under the scope's id combined with the bar's: two scopes, two glides.
    toolkit::testing::Harness harness;
    harness.run([&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {200, 100}}));
        show_progress_bar(ui, new_progress_bar("bar", 0.5f));
    });
    // The Ui above was made without an id of its own, so the default options' id is the scope the
    // bar was stored under.
    const toolkit::WidgetId root = toolkit::UiOptions{}.id;
    const uint64_t id = new_progress_bar("bar", 0).id;
    // An empty optional would mean nothing was stored under this path.
    EXPECT_EQ(harness.memory().read<float>(root.child_number(id).child("last-target")), std::optional(0.5f));
}

}  // namespace
}  // namespace veltrane::ui_kit
