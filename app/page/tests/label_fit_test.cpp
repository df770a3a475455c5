// The studio page's labels at the design size (1180 × 760) in every language: no label shrinks below 11
// points where the English one does not, and none is cut short with an ellipsis. A failure lists every such
// label with its language, text and size, so the shortest good wording can be found for each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/page/studio_page.h"
#include "app/shell/decor_fonts.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {
namespace {

constexpr toolkit::Vec2 kDesignSize{1180, 760};
constexpr float kSmallestLabel = 11.0f;

struct DrawnLabel {
    std::string text;
    float size = 0.0f;
    bool elided = false;
};

// The texts the page draws in the language, in drawing order (the same in every language), after the page
// has settled.
std::vector<DrawnLabel> studio_labels_at(ui_kit::LanguageCode language, bool settings_open) {
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = {{0, 0}, kDesignSize};
    const StudioView view = testing::fake_studio_view(language);
    PageState page;
    page.settings_open = settings_open;
    std::string failure;
    toolkit::testing::FrameResult frame;
    for (int pass = 0; pass < 3; ++pass) {
        frame = harness.run({}, [&](toolkit::Context& ctx) {
            if (pass == 0) {
                ui_kit::set_active_language(ctx, language);
                ui_kit::install_kit_fonts(ctx);
                register_decor_fonts(ctx);
            }
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, kDesignSize}));
            (void)draw_studio_page(root, view, page, failure);
        });
    }
    std::vector<DrawnLabel> labels;
    for (const toolkit::TextShape& shape : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
        const toolkit::LayoutJob& job = shape.galley->job;
        if (job.text.empty() || job.sections.empty()) continue;
        labels.push_back({job.text, job.sections.front().format.font_id.size, shape.galley->elided});
    }
    return labels;
}

TEST(StudioLabelFit, NoLabelShrinksBelowElevenPointsOrIsCutShortInAnyLanguage) {
    for (const bool settings_open : {false, true}) {
        const std::vector<DrawnLabel> english = studio_labels_at(ui_kit::language::English, settings_open);
        std::ostringstream problems;
        for (ui_kit::LanguageCode language = 1; language < ui_kit::SUPPORTED_LANGUAGES.size(); ++language) {
            const std::vector<DrawnLabel> labels = studio_labels_at(language, settings_open);
            ASSERT_EQ(labels.size(), english.size()) << ui_kit::language_tag(language);
            for (size_t i = 0; i < labels.size(); ++i) {
                const DrawnLabel& label = labels[i];
                const bool shrunk = label.size < kSmallestLabel && label.size < english[i].size;
                const bool cut = label.elided && !english[i].elided;
                if (shrunk || cut) {
                    problems << ui_kit::language_tag(language) << ": \"" << label.text << "\" at " << label.size
                             << (cut ? " cut short" : "") << " (English \"" << english[i].text << "\" at "
                             << english[i].size << ")\n";
                }
            }
        }
        EXPECT_EQ(problems.str(), "") << (settings_open ? "with the settings sheet" : "the main page");
    }
}

}  // namespace
}  // namespace veltrane
