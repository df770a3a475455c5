// The legend strip above the spectrum plot: which legend entries a tab shows, the reading texts, and the
// reference and depth buttons with the actions and tab changes they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/panes/plot/analysis_panel.h"
#include "app/panes/plot/plot_tab_strip.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/analysis_palette.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Rect;
using toolkit::Vec2;

// The expected texts below are formatted with this code, so it has to match the language the drawn
// strip uses.
constexpr ui_kit::LanguageCode kStripEnglish = 0;

// The fixture is built on the first call and shared by the tests after that. It lives until the
// program exits, so references to its view stay valid.
const app_testing::StudioViewFixture& strip_playing() {
    static const auto fixture = app_testing::live_playing();
    return fixture;
}
const app_testing::StudioViewFixture& strip_reference() {
    static const auto fixture = app_testing::reference_loaded();
    return fixture;
}

// Draws the whole analysis panel, not the strip alone. `tabs` and `actions` persist between
// frames: tab changes show up in the next frame, and actions pile up until a test clears them. The
// rig never carries an action out, so `view` stays as the fixture gave it.
struct TabStripRig {
    th::Harness harness;
    th::FrameResult frame;
    StudioView view;
    StageTabState tabs;
    UiActions actions;
    Rect rect{{0, 0}, {1180, 420}};

    explicit TabStripRig(const StudioView& shown, uint8_t tab) : view(shown) {
        tabs.selected = tab;
        // The screen is larger than the default panel, so the panel's size comes from `rect` and
        // not from the screen's edge.
        harness.base_input().screen_rect = {{0, 0}, {1400, 600}};
    }
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at(rect));
            analysis_panel(ui, view, tabs, actions);
        });
    }
    // Looks for painted text that matches exactly. A button drawn as an icon is therefore not
    // found here, though button() still finds it by its accessible label.
    bool shows(const std::string& wanted) const {
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            if (text.galley->job.text == wanted) return true;
        }
        return false;
    }
    // The button described with the label; null when it was not shown.
    const toolkit::Response* button(const std::string& label) const {
        for (const toolkit::AccessNode& node : frame.access.nodes) {
            // The response belongs to the current frame; look it up again after another show().
            if (node.label == label && node.role == toolkit::AccessRole::Button) return frame.response(node.id);
        }
        return nullptr;
    }
    // Whether the button described with the label reports itself selected.
    bool selected(const std::string& label) const {
        for (const toolkit::AccessNode& node : frame.access.nodes) {
            // A node that reports no selected state counts as unselected, and so does a label that
            // is not there. A false result alone does not prove that the button exists.
            if (node.label == label) return node.selected.value_or(false);
        }
        return false;
    }
    void click(const std::string& label) {
        const toolkit::Response* r = button(label);
        // A failed ASSERT returns from click() and not from the calling test, whose later
        // expectations still run.
        ASSERT_NE(r, nullptr) << label;
        // The centre is copied out before show() replaces the frame that the response came from.
        const Vec2 at = (r->rect.min + r->rect.max) * 0.5f;
        show(th::click(at));
        // A second frame moves the pointer off the button, so what tests read afterwards is drawn
        // with the state the click left behind and without hover.
        show({th::move_to({5, 400})});
    }
};

std::vector<std::string> shown_texts(const std::vector<LegendEntry>& entries) {
    std::vector<std::string> shown;
    for (const LegendEntry& entry : entries) {
        if (entry.shown) shown.emplace_back(entry.text);
    }
    return shown;
}

TEST(PlotTabStrip, LegendEntriesFollowTabProcessedReferenceAndWidth) {
    const AnalysisPalette colours = analysis_palette(build_studio_palette(true));
    using Texts = std::vector<std::string>;
    struct Case {
        uint8_t tab;
        bool processed;
        bool reference;
        float width;
        Texts shown;
    };
    // The first three rows pin down the contour rule: with a reference, 700 points is too narrow
    // for the two spectra and 720 is enough, while without a reference 700 still shows them. The
    // last row shows that "Processed" goes when there is no processed signal.
    const Case cases[] = {
        {kContourTab, true, true, 700, {"Range", "Gain reduction", "Reference"}},
        {kContourTab, true, true, 720, {"Original", "Processed", "Range", "Gain reduction", "Reference"}},
        {kContourTab, true, false, 700, {"Original", "Processed", "Range", "Gain reduction"}},
        {kToneTab, true, false, 500, {"Original", "Processed", "Tone"}},
        {kOverviewTab, false, true, 500, {"Original", "Tone", "Reference"}},
    };
    for (const Case& c : cases) {
        const auto entries = legend_entries(colours, c.tab, c.processed, c.reference, 0.25f, c.width);
        EXPECT_EQ(shown_texts(entries), c.shown) << int(c.tab) << " " << c.width;
        // Colours and dashes are checked by index in all cases, so an entry must keep its position
        // in the list even when it is not shown. entries[5], for example, is read in the rows
        // without a reference too.
        EXPECT_EQ(entries[0].colour, c.processed ? colours.secondary_text : colours.teal);
        EXPECT_EQ(entries[5].colour, c.tab == kContourTab ? colours.accent : colours.violet);
        EXPECT_TRUE(entries[2].dashed && entries[5].dashed);
        EXPECT_FALSE(entries[0].dashed || entries[3].dashed || entries[4].dashed);
    }
}

// Checks the 700-point contour rule on painted text, so it also covers the panel passing its tab,
// reference and width on to the legend.
TEST(PlotTabStrip, ContourRowOf700WithAReferenceDropsTheSpectra) {
    TabStripRig rig(strip_reference().view, kContourTab);
    rig.rect = {{0, 0}, {700, 420}};
    rig.show();
    for (const char* text : {"Range", "Gain reduction", "Reference"}) EXPECT_TRUE(rig.shows(text)) << text;
    for (const char* text : {"Original", "Processed"}) EXPECT_FALSE(rig.shows(text)) << text;
}

TEST(PlotTabStrip, LegendSkipsWhatDoesNotFitAndKeepsLaterShorterEntries) {
    // With a tone reading taking the row's start, rows from 300 to 700 points wide: every legend text ends
    // before the buttons' room, and on some row "Processed" is skipped while the shorter "Tone" after it
    // is still drawn.
    const StudioView& view = strip_playing().view;
    // The strip is called directly in this test so that a reading can be handed in; the rig's
    // panel call takes none.
    ToneReading reading;
    reading.state = 0;
    reading.probe_frequency = 1000.0f;
    bool skipped_then_shown = false;
    for (float width = 300.0f; width <= 700.0f; width += 2.0f) {
        // Each width gets its own harness and tab state, so nothing carries over between the 201
        // rows.
        th::Harness harness;
        StageTabState tabs{.selected = kToneTab};
        UiActions actions;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {width, 420}}));
            plot_tab_strip(ui, view, {{0, 0}, {width, 420}}, true, tabs, actions, reading);
        });
        bool processed = false, tone = false;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            const std::string& t = text.galley->job.text;
            if (t != "Original" && t != "Processed" && t != "Tone") continue;
            // The last 86 points of the row are kept for the buttons: at width 300 a legend text
            // must end by 214. The 0.01 absorbs float rounding.
            EXPECT_LE(text.pos.x + text.galley->size().x, width - 86.0f + 0.01f) << t << " at " << width;
            processed = processed || t == "Processed";
            tone = tone || t == "Tone";
        }
        skipped_then_shown = skipped_then_shown || (!processed && tone);
    }
    // Without this the loop would also pass if no legend text were ever drawn, since the bound
    // above is checked on drawn texts alone.
    EXPECT_TRUE(skipped_then_shown);
}

TEST(PlotTabStrip, DepthTogglesTheWaterfallOrOpensTheOverview) {
    TabStripRig overview(strip_playing().view, kOverviewTab);
    overview.show();
    ASSERT_NE(overview.button("Depth"), nullptr);
    EXPECT_TRUE(overview.selected("Depth"));
    overview.click("Depth");
    EXPECT_EQ(overview.tabs.depth_hidden, 1);
    EXPECT_FALSE(overview.selected("Depth"));
    overview.click("Depth");
    EXPECT_EQ(overview.tabs.depth_hidden, 0);
    EXPECT_TRUE(overview.selected("Depth"));
    EXPECT_EQ(overview.tabs.selected, kOverviewTab);

    TabStripRig tone(strip_playing().view, kToneTab);
    // Starting with the depth view hidden shows that opening the overview from another tab also
    // reveals it, instead of toggling or keeping the old setting.
    tone.tabs.depth_hidden = 1;
    tone.show();
    EXPECT_FALSE(tone.selected("Depth"));
    tone.click("Depth");
    EXPECT_EQ(tone.tabs.selected, kOverviewTab);
    EXPECT_EQ(tone.tabs.depth_hidden, 0);
    // Switching tabs changes `tabs` directly and queues no action.
    EXPECT_TRUE(tone.actions.empty());

    TabStripRig open(strip_playing().view, kOverviewTab);
    open.show();
    EXPECT_EQ(open.button("Close"), nullptr);
    open.click("Open reference");
    // The whole list is compared, so the click must queue the request once, although click() runs
    // two frames.
    EXPECT_EQ(open.actions, (UiActions{ui_action::OpenDialog{DialogKind::Reference}}));
}

TEST(PlotTabStrip, ReferenceButtonsCloseMatchAndName) {
    TabStripRig rig(strip_reference().view, kOverviewTab);
    rig.show();
    // With a reference loaded the strip has no Depth button; the reference's own buttons are
    // shown.
    EXPECT_EQ(rig.button("Depth"), nullptr);
    EXPECT_TRUE(rig.shows("Demo reference.wav"));
    ASSERT_NE(rig.button("Match tone"), nullptr);
    EXPECT_TRUE(rig.shows("Match tone"));  // a text button while it fits
    rig.click("Match tone");
    EXPECT_EQ(rig.actions, (UiActions{ui_action::MatchTone{}}));
    // One click does two things: it queues the match and moves to the tone tab. The Close click
    // below therefore happens on that tab, where the button must still be present.
    EXPECT_EQ(rig.tabs.selected, kToneTab);
    // Actions accumulate in the rig, so the match has to be cleared before the Close click can be
    // compared alone.
    rig.actions.clear();
    rig.click("Close");
    EXPECT_EQ(rig.actions, (UiActions{ui_action::RemoveReference{}}));

    // At 120 points the buttons get only the 78 points kept for them: Match tone becomes an icon and
    // the name has no room.
    TabStripRig narrow(strip_reference().view, kOverviewTab);
    narrow.rect = {{0, 0}, {120, 420}};
    narrow.show();
    const toolkit::Response* icon = narrow.button("Match tone");
    // The icon keeps its accessible label, which is how it is found here while the painted text is
    // gone.
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(narrow.shows("Match tone"));
    EXPECT_LE(icon->rect.width(), 34.0f);
    EXPECT_FALSE(narrow.shows("Demo reference.wav"));
}

TEST(PlotTabStrip, ToneReadingTextsEachOnlyWhenTheyFit) {
    const StudioView& view = strip_playing().view;
    ToneReading reading;
    reading.state = 1;
    reading.probe_frequency = 1000.0f;
    reading.curve_gain = 2.5f;
    reading.spectrum_level = -31.25f;
    const std::string frequency = format_parameter_value(kStripEnglish, ParamId::PresenceFrequency, 1000.0f);
    // The expected gain text uses Bass's number format for the curve's gain, and the Presence text
    // further down uses it too.
    const std::string gain = "Tone  " + format_parameter_value(kStripEnglish, ParamId::Bass, 2.5f);
    const std::string level = "Processed  " + format_level_db(kStripEnglish, -31.25f) + " dB";
    struct Case {
        float width;
        std::vector<std::string> shown;
    };
    // The texts drop out as the row narrows: all three fit at 1180 points, the frequency alone at
    // 200, and nothing at 110.
    for (const Case& c : {Case{1180, {frequency, gain, level}}, Case{200, {frequency}}, Case{110, {}}}) {
        th::Harness harness;
        float next = 0.0f;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {c.width, 60}}));
            next = tone_legend(reading, ui, analysis_palette(ui_kit::theme_for_ui(ui)), view, {{0, 0}, {c.width, 60}});
        });
        std::vector<std::string> texts;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            texts.push_back(text.galley->job.text);
        }
        // This compares the complete list in painting order, so an extra or reordered text fails
        // as well.
        EXPECT_EQ(texts, c.shown) << c.width;
        // The returned position must pass 17 exactly when some text was drawn; at 110 points it
        // has to stay at or below that.
        EXPECT_EQ(next > 17.0f, !c.shown.empty()) << c.width;
    }
    // With an active gain, the text names that parameter and takes its value from the program's
    // effective patch, not from the reading's curve gain of 2.5.
    reading.active_gain_id = ParamId::Presence;
    th::Harness harness;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 60}}));
        tone_legend(reading, ui, analysis_palette(ui_kit::theme_for_ui(ui)), view, {{0, 0}, {1180, 60}});
    });
    const float presence = patch_value(view.program.effective, ParamId::Presence);
    const std::string active = "Presence  " + format_parameter_value(kStripEnglish, ParamId::Bass, presence);
    bool found = false;
    for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
        found = found || text.galley->job.text == active;
    }
    EXPECT_TRUE(found) << active;
}

}  // namespace
}  // namespace veltrane
