// The progress sheet driven frame by frame: who may cancel and how, the texts in English and German, the
// smoothed percentage, the bar's geometry and its still form under reduced motion, and the steps.
#include "ui_kit/dialogs/progress_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ui_kit/dialogs/progress_steps.h"
#include "ui_kit/dialogs/progress_track.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using toolkit::Vec2;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using testing::kOnBackdrop;
using testing::only;

// One step in each state, in an order the step tests rely on: the pending step is third and so
// shows "3", and the expected disc colours are listed in this same order.
const std::array<ProgressStep, 4> kSteps = {{
    {"Reading the session", StepState::Done},
    {"Checking audio", StepState::Active},
    {"Rebuilding the waveform", StepState::Pending},
    {"Restoring plug-ins", StepState::Failed},
}};

// Holds one sheet record and the decision of the latest pass. Tests change the record between
// frames and call show again on the same rig, so the sheet keeps its state from frame to frame.
struct ProgressRig : testing::SheetScreen {
    ProgressSheet sheet;
    uint8_t decision = 0;

    // No fraction is set, so the bar is indeterminate until a test assigns one. The elapsed time
    // lies just under a minute to exercise the rounding of the clock text.
    ProgressRig() {
        sheet.id = toolkit::WidgetId::from_text("vlt.restore");
        sheet.title = "Restoring session";
        sheet.status = "Checking audio";
        sheet.width = 480.0f;
        sheet.icon = IconId::FolderOpen;
        sheet.elapsed = 59.6f;
    }
    // The theme and language are installed before the sheet is presented, in each pass. `decision`
    // is overwritten by each pass, so after a frame of two passes it holds what the last one
    // returned.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            decision = present_progress_sheet(ctx, sheet);
        });
    }
    // The buttons named by the cancel label, top to bottom: the corner close, then the footer's.
    std::vector<Vec2> cancel_buttons() const {
        std::vector<Vec2> centres;
        // Nodes without a response in this frame are skipped, since they have no rectangle to
        // click. The label is compared in English, so the list stays empty under another language.
        for (const auto& n : frame.access.nodes) {
            if (n.label == "Cancel" && n.role == toolkit::AccessRole::Button && frame.response(n.id)) {
                centres.push_back(toolkit::rect_center(frame.response(n.id)->rect));
            }
        }
        std::sort(centres.begin(), centres.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
        return centres;
    }
    bool spinner_drawn() const {
        // The spinner is recognised by its form: a path of 25 points stroked in the muted text
        // colour. Changing its point count or colour means changing this test as well.
        for (const auto& path : only<toolkit::PathShape>(testing::frame_shapes(frame))) {
            if (path.points.size() == 25 && path.stroke.color == theme.text_muted) return true;
        }
        return false;
    }
};

TEST(ProgressSheet, CancelIsOfferedOnlyWhileCancellableAndNotCancelling) {
    struct Case {
        const char* what;
        bool cancellable;
        bool cancelling;
        size_t cancel_buttons;  // the corner close and the footer's
        bool cancelling_text;
        uint8_t on_escape;
        uint8_t on_backdrop;
    };
    // The footer and the cancel buttons are separate matters: while cancelling, the footer shows
    // its text and spinner but both buttons are gone. Escape counts only in the one state that
    // offers the buttons, and a click on the backdrop never decides anything.
    const Case cases[] = {
        {"neither: no footer, no close, always 0", false, false, 0, false, 0, 0},
        {"cancellable", true, false, 2, false, 1, 0},
        {"cancelling", true, true, 0, true, 0, 0},
        {"cancelling without being cancellable still shows the footer", false, true, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressRig rig;
        rig.sheet.cancellable = c.cancellable;
        rig.sheet.cancelling = c.cancelling;
        // A first frame without input shows that presenting the sheet does not itself decide.
        rig.show();
        EXPECT_EQ(rig.decision, 0);
        EXPECT_EQ(rig.cancel_buttons().size(), c.cancel_buttons);
        EXPECT_EQ(rig.shows("Cancelling…"), c.cancelling_text);
        EXPECT_EQ(rig.spinner_drawn(), c.cancelling_text);
        rig.show({press(Key::Escape)});
        EXPECT_EQ(rig.decision, c.on_escape);
        // This frame has no input, so a 1 here would be the Escape of the frame before, delivered
        // a second time.
        rig.show();
        EXPECT_EQ(rig.decision, 0) << "a decision is reported once";
        rig.show(click(kOnBackdrop));
        EXPECT_EQ(rig.decision, c.on_backdrop);
    }
}

TEST(ProgressSheet, TheCornerCloseAndTheFooterButtonBothAskToCancel) {
    // Index 0 is the corner close and 1 the footer's button, by the top to bottom order of
    // cancel_buttons.
    for (const size_t which : {0u, 1u}) {
        ProgressRig rig;
        rig.sheet.cancellable = true;
        rig.show();
        // The positions are read after a second frame, so that they are not those of the sheet's
        // very first one.
        rig.show();
        const std::vector<Vec2> buttons = rig.cancel_buttons();
        ASSERT_EQ(buttons.size(), 2u);
        // The pointer is moved over the button in a frame of its own before the click, and
        // hovering must not count as a decision.
        rig.show({move_to(buttons[which])});
        EXPECT_EQ(rig.decision, 0);
        rig.show(click(buttons[which]));
        EXPECT_EQ(rig.decision, 1) << which;
        rig.show();
        EXPECT_EQ(rig.decision, 0);
    }
}

TEST(ProgressSheet, ADecisionInTheMeasuringPassComesOnceInTheKeptPass) {
    ProgressRig rig;
    rig.sheet.cancellable = true;
    // Escape arrives in the sheet's first frame, whose first pass only measures and is thrown
    // away. The rig keeps the value of the last pass, so the 1 below shows that the decision was
    // carried over; without that, the second pass would overwrite it with 0.
    rig.show({press(Key::Escape)});
    EXPECT_EQ(rig.frame.passes, 2u) << "an immediate sheet is measured first";
    EXPECT_EQ(rig.decision, 1);
    rig.show();
    EXPECT_EQ(rig.decision, 0);
}

TEST(ProgressSheet, TextsComeFromTheDialogRecordInEnglishAndGerman) {
    for (const LanguageCode language : {language::English, language::German}) {
        const DialogTexts& texts = dialog_texts_for(language);
        for (const char* status : {"", "  \t", "Checking audio"}) {
            ProgressRig rig;
            rig.language = language;
            rig.sheet.status = status;
            rig.sheet.cancelling = true;
            rig.sheet.note = "2 of 4";
            rig.show();
            // An empty status and one of blanks only both fall back to the "working" text of the
            // active language; other statuses appear as given.
            const std::string expected = std::string(status) == "Checking audio" ? status : std::string(texts[DialogText::Working]);
            EXPECT_TRUE(rig.shows(expected)) << status;
            EXPECT_TRUE(rig.shows(texts[DialogText::Elapsed]));
            EXPECT_TRUE(rig.shows("1:00")) << "59.6 s rounds to a minute";
            EXPECT_TRUE(rig.shows("2 of 4"));
            EXPECT_TRUE(rig.shows(texts[DialogText::Cancelling]));
            EXPECT_TRUE(rig.shows("Restoring session"));
        }
    }
    // The loop compares the sheet with the same record it reads its texts from, so a wrong
    // translation would pass there. These literals pin two of the German entries themselves.
    EXPECT_EQ(dialog_texts_for(language::German)[DialogText::Working], "Wird ausgeführt…");
    EXPECT_EQ(dialog_texts_for(language::German)[DialogText::Elapsed], "Verstrichen");
}

TEST(ProgressSheet, ThePercentageFollowsTheFractionSmoothlyToAHundred) {
    ProgressRig rig;
    rig.sheet.fraction = 0.5f;
    rig.show();
    EXPECT_TRUE(rig.shows("50%")) << "a new sheet starts at its fraction";
    rig.sheet.fraction = 1.0f;
    rig.show();  // the harness steps its clock by 1/60 s a frame
    // e^(−1/6) is about 0.846, so the shown fraction is 0.5 + 0.5 · 0.154 = 0.577, which rounds to
    // 58.
    EXPECT_TRUE(rig.shows("58%")) << "0.5 + 0.5 · (1 − e^(−10/60))";
    // Two more seconds shrink the remaining gap to about 0.5 · e^(−20), far below what rounding to
    // a whole percentage can show.
    for (int i = 0; i < 120; ++i) rig.show();
    EXPECT_TRUE(rig.shows("100%"));

    // Fractions out of range are clamped, and NaN counts as 0. The comparison with 1 is false for
    // NaN, so the expectation picks "0%" for it too.
    for (const float odd : {std::nanf(""), -0.4f, 7.0f}) {
        ProgressRig other;
        other.sheet.fraction = odd;
        other.show();
        EXPECT_TRUE(other.shows(odd > 1.0f ? "100%" : "0%")) << odd;
    }
    // Without a fraction there is no percentage to show, so no painted text may contain the sign
    // at all.
    ProgressRig indeterminate;
    indeterminate.show();
    for (const auto& text : indeterminate.texts()) EXPECT_EQ(text.galley->job.text.find('%'), std::string::npos);
}

TEST(ProgressTrack, FillSegmentAndSheenGeometry) {
    // 0.002 · 400 is only 0.8, so the minimum width applies.
    EXPECT_EQ(determinate_fill_width(0.002f, 400.0f), 8.0f) << "never narrower than 8";
    EXPECT_EQ(determinate_fill_width(0.5f, 400.0f), 200.0f);
    EXPECT_EQ(determinate_fill_width(1.0f, 400.0f), 400.0f);

    struct Case {
        float width;
        float phase;
        bool still;
        float left;
        float right;
    };
    // The segment is 0.3 of the track, held between 44 and 128, so 100 gives 44 instead of 30 and
    // 1000 gives 128 instead of 300. Its left end is phase · (F + width) − F: for 400 at phase 0.5
    // that is 0.5 · 520 − 120 = 140. The still form ignores the phase, and (400 − 120) / 2 gives
    // the same 140.
    const Case cases[] = {
        {400, 0.0f, false, -120, 0},      // F = 0.3 · 400, starting left of the track
        {400, 0.5f, false, 140, 260},     // half-way along F + width
        {400, 1.0f, false, 400, 520},     // past the right end
        {100, 0.0f, false, -44, 0},       // at least 44
        {1000, 0.0f, false, -128, 0},     // at most 128
        {400, 0.9f, true, 140, 260},      // still: centred
    };
    for (const Case& c : cases) {
        const TrackSpan span = indeterminate_segment(0.0f, c.width, c.phase, c.still);
        EXPECT_NEAR(span.left, c.left, 1e-3f) << c.width << " " << c.phase;
        EXPECT_NEAR(span.right, c.right, 1e-3f) << c.width << " " << c.phase;
    }

    // The centre travels the fill's width plus H on either side, 200 + 2 · 56 = 312, so the sheen
    // enters and leaves completely outside the fill. The three bands share that centre and get
    // narrower and stronger, which makes the middle brightest.
    const auto bands = sheen_bands(10.0f, 200.0f, 0.25f);  // H = 56, centre 10 − 56 + 0.25 · 312
    for (const SheenBand& band : bands) EXPECT_FLOAT_EQ(band.centre, 32.0f);
    EXPECT_FLOAT_EQ(bands[0].half_width, 28.0f);
    EXPECT_FLOAT_EQ(bands[1].half_width, 15.68f);
    EXPECT_FLOAT_EQ(bands[2].half_width, 6.72f);
    EXPECT_EQ(bands[0].alpha, 18);
    EXPECT_EQ(bands[1].alpha, 34);
    EXPECT_EQ(bands[2].alpha, 54);
    EXPECT_FLOAT_EQ(sheen_bands(0.0f, 40.0f, 0.0f)[0].half_width, 12.0f) << "H at least 24";
}

// The accent rectangles and white sheen bands of the bar, read from the painted shapes.
struct TrackShapes {
    std::vector<toolkit::RectShape> accent;
    size_t sheen = 0;
};

// Picks the bar's parts out of a whole painted sheet by height and fill. The accent counts at full
// strength or at alpha 145, the still form. Of the three bands of a sheen only the widest, with
// alpha 18, is counted, so one sheen adds exactly 1.
TrackShapes track_shapes(const std::vector<toolkit::ClippedShape>& shapes, const KitTheme& theme) {
    TrackShapes out;
    const Color32 still = Color32::from_unmultiplied(theme.accent.r, theme.accent.g, theme.accent.b, 145);
    for (const auto& r : only<toolkit::RectShape>(shapes)) {
        // Other parts of the sheet may use the accent colour too; the height of the track keeps
        // them out.
        if (r.rect.height() != kProgressTrackHeight) continue;
        if (r.fill == theme.accent || r.fill == still) out.accent.push_back(r);
        if (r.fill == Color32::from_premultiplied(18, 18, 18, 18)) ++out.sheen;
    }
    return out;
}

TEST(ProgressTrack, ReducedMotionStillsTheSegmentAndDropsTheSheenAndThePulse) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        ProgressRig rig;
        rig.theme.reduce_motion = reduced;
        rig.harness.advance(0.3);
        rig.show();
        const auto segment = track_shapes(testing::frame_shapes(rig.frame), rig.theme);
        ASSERT_EQ(segment.accent.size(), 1u);
        const Color32 still = Color32::from_unmultiplied(rig.theme.accent.r, rig.theme.accent.g, rig.theme.accent.b, 145);
        EXPECT_EQ(segment.accent[0].fill == still, reduced);
        // The width is the same with and without motion. Reaching the maximum needs a track of at
        // least 128 / 0.3, about 427 points, which the sheet of 480 leaves room for.
        EXPECT_EQ(segment.accent[0].rect.width(), 128.0f) << "0.3 of the track, at most 128";

        // The same rig now turns determinate and gains steps, because the sheen belongs to the
        // determinate fill and the pulse ring to the active step.
        rig.sheet.fraction = 0.6f;
        rig.sheet.steps = kSteps;
        rig.show();
        const auto shapes = testing::frame_shapes(rig.frame);
        EXPECT_EQ(track_shapes(shapes, rig.theme).sheen, reduced ? 0u : 1u);
        size_t rings = 0;
        // The ring is the only unfilled circle expected beyond radius 10: its radius runs from
        // 10.1 to 12.9, while the step discs have 8.5. Each comparison adds 0 or 1 to the count.
        for (const auto& circle : only<toolkit::CircleShape>(shapes)) rings += circle.fill.a == 0 && circle.radius > 10.0f;
        EXPECT_EQ(rings, reduced ? 0u : 1u) << "the active step's pulse ring";
    }
}

TEST(ProgressSteps, MarkersConnectorsAndLabelsByState) {
    for (const bool dark : {true, false}) {
        ProgressRig rig;
        rig.theme = dark ? dark_theme() : light_theme();
        rig.sheet.steps = kSteps;
        rig.show();
        const KitTheme& t = rig.theme;
        EXPECT_EQ(rig.colour_of("Reading the session"), mix_colours(t.text, t.text_muted, 0.42f));
        EXPECT_EQ(rig.colour_of("Checking audio"), t.text);
        EXPECT_EQ(rig.colour_of("Rebuilding the waveform"), toolkit::scale_colour(t.text_muted, 0.86f));
        EXPECT_EQ(rig.colour_of("Restoring plug-ins"), t.danger);
        EXPECT_EQ(rig.colour_of("3"), t.text_muted) << "a pending step shows its number";
        EXPECT_EQ(rig.colour_of("!"), t.danger);
        EXPECT_FALSE(rig.shows("1")) << "done steps show a tick, not a number";

        const auto shapes = testing::frame_shapes(rig.frame);
        std::vector<Color32> discs;
        for (const auto& c : only<toolkit::CircleShape>(shapes)) {
            if (c.radius == 8.5f) discs.push_back(c.fill);
        }
        // In painting order, which is the order of kSteps: done, active, pending, failed. The
        // pending disc takes the plain background, the others a tint of their state's colour over
        // the surface.
        const std::vector<Color32> expected_discs = {
            mix_colours(t.surface, t.success, dark ? 0.22f : 0.15f),
            mix_colours(t.surface, t.accent, dark ? 0.26f : 0.16f),
            t.background,
            mix_colours(t.surface, t.danger, dark ? 0.24f : 0.14f),
        };
        EXPECT_EQ(discs, expected_discs);
        // In the light theme the active row has the same fill as the surface, so the colour alone
        // would also match other rectangles. The corner radius of 7 tells the row apart.
        const Color32 active_row = dark ? mix_colours(t.surface, t.hover_fill, 0.45f) : t.surface;
        bool row_found = false;
        for (const auto& r : only<toolkit::RectShape>(shapes)) row_found |= r.fill == active_row && r.radius.nw == 7;
        EXPECT_TRUE(row_found);
    }
}

TEST(ProgressSteps, RowsStackFourPointsApartAndTheRingBreathes) {
    // Each row starts 4 below the end of the one before: 100 + 16 + 4 = 120, then 120 + 31 + 4 =
    // 155. The requested width of 150 is raised to 200.
    const float heights[] = {16.0f, 31.0f, 16.0f};
    const auto rows = progress_step_rows(10.0f, 100.0f, 150.0f, heights);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].min.y, 100.0f);
    EXPECT_EQ(rows[1].min.y, 120.0f);
    EXPECT_EQ(rows[2].min.y, 155.0f);
    EXPECT_EQ(rows[2].max.y - rows[0].min.y, 16.0f + 31.0f + 16.0f + 2 * 4.0f);
    EXPECT_EQ(rows[0].width(), 200.0f) << "at least 200 wide";

    struct Case {
        float phase;
        bool dark;
        float radius;
        uint8_t alpha;
    };
    // The ring fades as it grows: from phase 0 to 0.5 in the dark theme the radius goes from 10.1
    // to 12.9 and the alpha from 105 to 37. At 0.25 the radius is exactly midway, 11.5. The theme
    // changes the alpha only, not the radius.
    const Case cases[] = {{0.0f, true, 10.1f, 105}, {0.5f, true, 12.9f, 37}, {0.5f, false, 12.9f, 28},
                          {0.25f, false, 11.5f, 54}};
    for (const Case& c : cases) {
        const PulseRing ring = step_pulse_ring(c.phase, c.dark);
        EXPECT_NEAR(ring.radius, c.radius, 1e-4f) << c.phase;
        EXPECT_EQ(ring.alpha, c.alpha) << c.phase << c.dark;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
