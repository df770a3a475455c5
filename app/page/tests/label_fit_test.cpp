// The labels of the studio's detail area (the controls pane's stage pages and the report centre above them)
// in every language at the smallest window size and at the design size. Each page is drawn as the program
// draws it, and every text of the area is held to its band, the clip rectangle it is drawn in: it must not
// be cut by it (a wrapped label taking more rows than its band has shows up so), nor be cut short with "…",
// nor be drawn more than one size step below the labels in the bands beside it. A failure names the
// language, the window size, the page, the catalogue key of the text and what is wrong, so the shortest good
// wording can be found for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/page/studio_page.h"
#include "app/shell/decor_fonts.h"
#include "app/state/stage_tab_state.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "app/text/app_catalog.h"
#include "core/mixbus/patch.h"
#include "engine/audition/report_pair.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {
namespace {

using toolkit::Rect;
using toolkit::Vec2;

// Rounding: a text may reach this far past its band.
constexpr float kBandSlack = 0.25f;
// One size step down, as a share of the size: a wide dial's label at 12 points beside a narrow one's at 11,
// or their value texts at 13 and 11.5. A text smaller than this share of its neighbours' size is shrunk
// too far (10.5 points beside 12).
constexpr float kOneStepDown = 0.88f;

struct WindowSize {
    Vec2 size;
    const char* name;
};
constexpr WindowSize kSmallest{{900, 600}, "900 × 600"};
constexpr WindowSize kDesign{{1180, 760}, "1180 × 760"};

void PrintTo(const WindowSize& window, std::ostream* out) { *out << window.name; }

// What the report centre shows above the stage pages.
enum class ReportState { Analysis, AssistStrip, Comparison, AssistProgress };

struct Page {
    const char* name;
    uint8_t tab;
    ReportState report;
};
constexpr Page kPages[] = {
    {"Overview", kOverviewTab, ReportState::Analysis},
    {"Tone", kToneTab, ReportState::Analysis},
    {"Contour", kContourTab, ReportState::Analysis},
    {"Dynamics", kDynamicsTab, ReportState::Analysis},
    {"Colour", 3, ReportState::Analysis},  // the Colour tab
    {"Image", kImageTab, ReportState::Analysis},
    {"Limit", kLimitTab, ReportState::Analysis},
    {"report centre with the assist strip", kOverviewTab, ReportState::AssistStrip},
    {"report centre comparing versions", kOverviewTab, ReportState::Comparison},
    {"report centre waiting for Mix Assist", kOverviewTab, ReportState::AssistProgress},
};

// A text as drawn: the rows of a wrapped label, drawn one by one into one band, joined.
struct FittedText {
    std::string text;
    Rect rect;  // the em squares of its rows, where they were drawn (a row's line box is taller than its glyphs)
    Rect band;  // the clip rectangle it was drawn in
    float size = 0.0f;
    bool elided = false;
};

MixReport report_measuring(float integrated, std::array<float, 4> bands) {
    MixReport report;
    report.meters.integrated = integrated;
    report.meters.true_peak = -1.2f;
    report.tone_levels = bands;
    return report;
}

// The studio view for a page: the default sound with two scenes, and a proposals session for the report
// centre's assist states.
StudioView page_view(ui_kit::LanguageCode language, ReportState report) {
    StudioView view = testing::fake_studio_view(language);
    view.program.effective = default_patch();
    view.program.program.scenes = {Scene{default_patch(), {}}, Scene{default_patch(), {}}};
    view.source_label = std::string(translate_app_text(language, "Demo"));
    if (report == ReportState::AssistProgress) view.mix_assist_armed = true;
    if (report == ReportState::AssistStrip || report == ReportState::Comparison) {
        view.proposals.emplace();
        view.proposals->passage = Passage{0.2f, 0.4f, -14.0f};
        view.proposals->own_program = view.program.program;
        view.proposals->results = ComparisonOutcome{std::make_shared<const ReportPair>(
            ReportPair{report_measuring(-14.0f, {-20, -25, -30, -40}), report_measuring(-12.0f, {-18, -14, -30, -80})})};
        view.proposal_selected = 0;
        view.duration = 100.0f;
    }
    return view;
}

// Where the detail area starts among the frame's shapes: the first filled rectangle over the whole top edge of
// the "Overview" tab, the controls pane's panel, which the area paints first (the report centre follows).
std::optional<size_t> detail_area_start(const std::vector<toolkit::ClippedShape>& shapes, const Rect& tab) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        const auto* fill = std::get_if<toolkit::RectShape>(&shapes[i].shape);
        if (fill != nullptr && std::abs(fill->rect.min.y - tab.min.y) < 0.5f && fill->rect.min.x <= tab.min.x &&
            fill->rect.max.x >= tab.max.x && fill->rect.max.y >= tab.max.y) {
            return i;
        }
    }
    return std::nullopt;
}

// The texts of the detail area in drawing order, consecutive rows drawn into one band joined into one text.
std::vector<FittedText> detail_texts(const toolkit::testing::FrameResult& frame, ui_kit::LanguageCode language) {
    const toolkit::AccessNode* overview = studio_test::node_labelled(frame, app_text(language, "Overview"));
    const toolkit::Response* tab = overview != nullptr ? frame.response(overview->id) : nullptr;
    if (tab == nullptr) return {};
    const std::vector<toolkit::ClippedShape> shapes = ui_kit::testing::frame_shapes(frame);
    const std::optional<size_t> start = detail_area_start(shapes, tab->rect);
    if (!start) return {};
    std::vector<FittedText> texts;
    bool row_of_last = false;
    float last_line_bottom = 0.0f;  // of the last text's line box
    for (size_t i = *start; i < shapes.size(); ++i) {
        const auto* shape = std::get_if<toolkit::TextShape>(&shapes[i].shape);
        row_of_last = row_of_last && shape != nullptr;
        if (shape == nullptr || shape->galley->job.text.empty() || shape->galley->job.sections.empty()) continue;
        const toolkit::Galley& galley = *shape->galley;
        const float size = galley.job.sections.front().format.font_id.size;
        Rect ems = toolkit::nothing_at(shape->pos);
        for (const toolkit::Row& row : galley.rows) {
            const float middle = shape->pos.y + (row.rect.min.y + row.rect.max.y) / 2.0f;
            ems = toolkit::union_rects(ems, {{shape->pos.x + row.rect.min.x, middle - size / 2.0f},
                                             {shape->pos.x + row.rect.max.x, middle + size / 2.0f}});
        }
        const FittedText drawn{galley.job.text, ems, shapes[i].clip_rect, size, galley.elided};
        // A row drawn right under the last text, in the same band and size, continues it.
        FittedText* last = texts.empty() ? nullptr : &texts.back();
        const Rect line_box = toolkit::translate_rect(galley.rect, shape->pos);
        const bool continues = row_of_last && last->band == drawn.band && last->size == drawn.size &&
                               std::abs(line_box.min.y - last_line_bottom) < 0.5f;
        last_line_bottom = line_box.max.y;
        if (continues) {
            last->text += " " + drawn.text;
            last->rect = toolkit::union_rects(last->rect, drawn.rect);
            last->elided = last->elided || drawn.elided;
        } else {
            texts.push_back(drawn);
        }
        row_of_last = true;
    }
    return texts;
}

// The catalogue key of a text in the language (rows of a wrapped label joined by a space, or without one in
// CJK text); else the text itself in quotes.
class KeyFinder {
public:
    explicit KeyFinder(ui_kit::LanguageCode language) {
        const ui_kit::TextCatalog catalog = app_catalog(language);
        for (const ui_kit::CatalogRow& row : catalog.base) keys_.emplace(std::string(row.text), std::string(row.key));
        for (const ui_kit::CatalogTable& table : catalog.tables) {
            if (table.code != language) continue;
            for (const ui_kit::CatalogRow& row : table.rows) keys_[std::string(row.text)] = std::string(row.key);
        }
    }
    std::string name(const std::string& text) const {
        std::string unbroken = text;
        std::erase(unbroken, ' ');
        for (const std::string& candidate : {text, unbroken}) {
            if (const auto found = keys_.find(candidate); found != keys_.end()) {
                return "\"" + found->second + "\" (" + text + ")";
            }
        }
        return "text \"" + text + "\"";
    }

private:
    std::map<std::string, std::string> keys_;
};

bool ends_in_ellipsis(const std::string& text) { return text.ends_with("\u2026"); }

std::string rect_text(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")–(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

// Two bands side by side in one row: the same top and height, and no width in common.
bool neighbouring_bands(const Rect& a, const Rect& b) {
    return std::abs(a.min.y - b.min.y) < 0.5f && std::abs(a.max.y - b.max.y) < 0.5f &&
           (a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f);
}

// What is wrong with each text of one drawn page, one line each.
std::string fit_problems(const std::vector<FittedText>& texts, const KeyFinder& keys) {
    std::ostringstream problems;
    for (const FittedText& text : texts) {
        const Rect allowed = toolkit::expand_rect(text.band, kBandSlack);
        if (!allowed.contains(text.rect.min) || !allowed.contains(text.rect.max)) {
            problems << keys.name(text.text) << " leaves its band: drawn over " << rect_text(text.rect) << ", band "
                     << rect_text(text.band) << "\n";
        }
        if (text.elided || ends_in_ellipsis(text.text)) {
            problems << keys.name(text.text) << " is cut short, " << text.band.width() << " points wide at "
                     << text.size << " points\n";
        }
        float beside = 0.0f;
        for (const FittedText& other : texts) {
            if (neighbouring_bands(text.band, other.band)) beside = std::max(beside, other.size);
        }
        if (text.size < kOneStepDown * beside) {
            problems << keys.name(text.text) << " is drawn at " << text.size << " points beside labels at " << beside
                     << "\n";
        }
    }
    return problems.str();
}

// A harness that draws the studio page, with the kit's and the studio's fonts installed on its first frame.
class PageRig {
public:
    // The last frame of the page drawn in the language at the size until it settles: the splits and the
    // sheets measure in the first frame.
    toolkit::testing::FrameResult settled(ui_kit::LanguageCode language, Vec2 size, const StudioView& view,
                                          PageState& page) {
        harness_.base_input().screen_rect = {{0, 0}, size};
        std::string failure;
        toolkit::testing::FrameResult frame;
        for (int pass = 0; pass < 3; ++pass) {
            frame = harness_.run({}, [&](toolkit::Context& ctx) {
                ui_kit::set_active_language(ctx, language);
                if (!fonts_installed_) {
                    ui_kit::install_kit_fonts(ctx);
                    register_decor_fonts(ctx);
                    fonts_installed_ = true;
                }
                ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
                toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, size}));
                (void)draw_studio_page(root, view, page, failure);
            });
        }
        return frame;
    }

private:
    toolkit::testing::Harness harness_;
    bool fonts_installed_ = false;
};

class StageLabelFit : public ::testing::TestWithParam<WindowSize> {};

TEST_P(StageLabelFit, EveryLabelOfTheStagePagesAndTheReportCentreStaysInItsBandWholeAndAtItsNeighboursSize) {
    const WindowSize window = GetParam();
    PageRig rig;
    for (const ui_kit::LanguageCode language : ui_kit::SUPPORTED_LANGUAGES) {
        const KeyFinder keys(language);
        std::ostringstream problems;
        for (const Page& shown : kPages) {
            const StudioView view = page_view(language, shown.report);
            PageState page;
            page.stage_tabs.selected = shown.tab;
            page.comparison_shown = shown.report == ReportState::Comparison;
            const std::vector<FittedText> texts = detail_texts(rig.settled(language, window.size, view, page), language);
            ASSERT_GT(texts.size(), 10u) << shown.name << ": the detail area was not found";
            const std::string found = fit_problems(texts, keys);
            if (!found.empty()) problems << shown.name << ":\n" << found;
        }
        EXPECT_EQ(problems.str(), "") << ui_kit::language_tag(language) << " at " << window.name;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StageLabelFit, ::testing::Values(kSmallest, kDesign),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return info.param.size.x < 1000.0f ? std::string("Smallest") : std::string("Design");
                         });

constexpr float kSmallestLabel = 11.0f;

struct PageLabel {
    std::string text;
    float size = 0.0f;
    bool elided = false;
};

// The texts the whole page draws at the design size in the language, in drawing order (the same in every
// language), after the page has settled.
std::vector<PageLabel> studio_labels_at(ui_kit::LanguageCode language, bool settings_open) {
    PageRig rig;
    const StudioView view = testing::fake_studio_view(language);
    PageState page;
    page.settings_open = settings_open;
    const toolkit::testing::FrameResult frame = rig.settled(language, kDesign.size, view, page);
    std::vector<PageLabel> labels;
    for (const toolkit::TextShape& shape : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
        const toolkit::LayoutJob& job = shape.galley->job;
        if (job.text.empty() || job.sections.empty()) continue;
        labels.push_back({job.text, job.sections.front().format.font_id.size, shape.galley->elided});
    }
    return labels;
}

TEST(StudioLabelFit, NoLabelShrinksBelowElevenPointsOrIsCutShortInAnyLanguage) {
    for (const bool settings_open : {false, true}) {
        const std::vector<PageLabel> english = studio_labels_at(ui_kit::language::English, settings_open);
        std::ostringstream problems;
        for (ui_kit::LanguageCode language = 1; language < ui_kit::SUPPORTED_LANGUAGES.size(); ++language) {
            const std::vector<PageLabel> labels = studio_labels_at(language, settings_open);
            ASSERT_EQ(labels.size(), english.size()) << ui_kit::language_tag(language);
            for (size_t i = 0; i < labels.size(); ++i) {
                const PageLabel& label = labels[i];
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
