// The contour view in harness frames: ranges and live cuts from the patch and the meter snapshot, the
// markers' edits, labels and pills, and the drawn reduction against the chain's measured attenuation.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/text/studio_numbers.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/edit_actions.h"
#include "app/views/contour/contour_view.h"
#include "base/test_support/steady_tones.h"
#include "core/mixbus/mixbus_processor.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Color32;
using toolkit::Vec2;
using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;

// 400 points high, so on the 20 dB tone axis one decibel is 20 points.
constexpr PlotScale plot_of_width(float width) {
    return {.left = 20, .top = 40, .right = 20 + width, .bottom = 440, .contour = true};
}
const PlotScale kPlot = plot_of_width(720);

// The gain a y on the contour tone axis (+3 at the top, −17 at the bottom) stands for.
float gain_at_y(const PlotScale& s, float y) { return 3.0f - (y - s.top) * 20.0f / (s.bottom - s.top); }

// Contour goes on first so the view is live; the listed values follow and win over it and the
// defaults.
Patch contour_patch(std::initializer_list<std::pair<ParamId, float>> values) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::ContourEnabled, 1.0f);
    for (const auto& [id, value] : values) set_patch_value(patch, id, value);
    return patch;
}

// Runs contour_view in a harness and collects what it drew and asked for. view.live_view points at
// the rig's own live member, so a copied rig would still read the first one's meters; keep rigs in
// place. The patch is not updated from the edits, so each pass starts from the amount the test
// set.
struct ContourRig {
    th::Harness harness;
    th::FrameResult frame;
    LiveViewState live = create_live_view_state();
    StudioView view;
    PlotScale plot = kPlot;
    UiActions actions;
    std::vector<AuditionCommand> edits;  // the audition commands among the actions

    explicit ContourRig(const Patch& patch, std::array<float, 3> cuts = {}) {
        view.program.effective = patch;
        view.device_rate = 48000;
        view.live_view = &live;
        live.current_meters.contour_cut_low = cuts[0];
        live.current_meters.contour_cut_mid = cuts[1];
        live.current_meters.contour_cut_high = cuts[2];
        harness.base_input().screen_rect = {{0, 0}, {1200, 600}};
    }
    // Runs one frame; a gesture takes several calls, as the harness carries the pointer state from
    // one to the next.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1200, 600}}));
            contour_view(ui, view, plot, actions);
        });
        // The actions are not cleared between frames, so edits holds every command since the rig
        // was built, not just this frame's.
        edits = audition_commands(actions);
    }
    std::vector<toolkit::ClippedShape> shapes() const { return frame_shapes(frame); }
    // Where the band's marker sits: its x and the range's y there.
    Vec2 marker(size_t band) const {
        // Uses the same rate, depths and axis functions as the view, so the pointer meets the
        // marker's centre. The call overwrites the frequency with the response.
        float value[1] = {kContourCentres[band]};
        contour_response_curve(contour_cut_depths(view.program.effective), 48000, value);
        return {frequency_to_x(plot, kContourCentres[band]), tone_to_y(plot, value[0])};
    }
    // Discs of a radius, in painting order.
    std::vector<toolkit::CircleShape> discs(float radius) const {
        std::vector<toolkit::CircleShape> found;
        for (const auto& c : only<toolkit::CircleShape>(shapes())) {
            // Radii tell the discs apart: 3 is the reduction dot, 5.5 or 7 the marker, 10 or 17
            // its halo.
            if (std::abs(c.radius - radius) < 1e-4f) found.push_back(c);
        }
        return found;
    }
};

TEST(ContourView, MarkersDragAndResetTheBandAmounts) {
    struct Case {
        const char* what;
        bool shift;
        float k;
    };
    // Shift scales only the drag step: the value should land at 50.87 without it and at 41.30 with
    // it.
    for (const Case& c : {Case{"plain", false, 1.0f}, Case{"Shift", true, 0.12f}}) {
        SCOPED_TRACE(c.what);
        ContourRig rig(contour_patch({{ParamId::LowMidControl, 40}}));
        rig.harness.base_input().modifiers.shift = c.shift;
        const Vec2 p = rig.marker(1);
        // Three decades from 20 Hz span the 720 points, which puts 330 Hz at x = 312.2.
        EXPECT_NEAR(p.x, kPlot.left + 720.0f * std::log10(330.0f / 20.0f) / 3.0f, 1e-3f);
        rig.show({th::move_to(p), th::button_down(p)});
        EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeVertical);
        // The first move only starts the drag; its 8 points change nothing, and the next 20 make
        // the one SetValue.
        rig.show({th::move_to(p + Vec2{0, 8})});
        rig.show({th::move_to(p + Vec2{0, 28})});
        rig.show({th::button_up(p + Vec2{0, 28})});
        ASSERT_EQ(rig.edits.size(), 3u);
        EXPECT_TRUE(std::holds_alternative<audition::BeginEdit>(rig.edits[0]));
        const auto& set = std::get<audition::SetValue>(rig.edits[1]);
        EXPECT_EQ(set.id, ParamId::LowMidControl);
        EXPECT_NEAR(set.value, 40.0f + c.k * 20.0f * 100.0f / (0.46f * 400.0f), 1e-3f);
        EXPECT_TRUE(std::holds_alternative<audition::CommitEdit>(rig.edits[2]));
    }
    ContourRig rig(contour_patch({{ParamId::HarshnessControl, 70}}));
    const Vec2 p = rig.marker(2);
    // The first click only takes the focus; the second makes the double click that resets, with no
    // BeginEdit or CommitEdit around it.
    rig.show(th::click(p));
    rig.show(th::click(p));
    ASSERT_EQ(rig.edits.size(), 1u);
    const auto& reset = std::get<audition::SetValue>(rig.edits[0]);
    EXPECT_EQ(reset.id, ParamId::HarshnessControl);
    EXPECT_EQ(reset.value, param_spec(ParamId::HarshnessControl).default_value);
}

TEST(ContourView, LabelsCarryTheFrequencyFrom530PointsOn) {
    const std::string cut = format_parameter_value(0, ParamId::Input, -3.0f);
    // 529 and 530 are the two sides of the width limit; the 3 dB cut reads as -3 while the marker
    // is inactive.
    EXPECT_EQ(contour_marker_label(0, 0, false, 50.0f, 3.0f, 529.0f), cut);
    EXPECT_EQ(contour_marker_label(0, 0, false, 50.0f, 3.0f, 530.0f),
              format_parameter_value(0, ParamId::BassFrequency, 85.0f) + "   " + cut);
    EXPECT_EQ(contour_marker_label(0, 2, true, 50.0f, 3.0f, 200.0f),
              format_parameter_value(0, ParamId::HarshnessControl, 50.0f));
    // A cut of 0.04 dB reads as no cut.
    EXPECT_EQ(contour_marker_label(0, 1, false, 50.0f, 0.04f, 200.0f), format_parameter_value(0, ParamId::Input, 0.0f));

    // The pill: width clamp(0.185 · w, 73, 137), 21 high, 23 points below the marker.
    struct Case {
        float width;
        float pill;
    };
    // 0.185 × 300 = 55.5 is raised to 73, 97.9 passes as it is, and 185 is lowered to 137.
    for (const Case& c : {Case{300, 73}, Case{529, 0.185f * 529}, Case{1000, 137}}) {
        ContourRig rig(contour_patch({{ParamId::BassControl, 30}}));
        rig.plot = plot_of_width(c.width);
        rig.show();
        size_t pills = 0;
        for (const auto& r : only<toolkit::RectShape>(rig.shapes())) {
            if (std::abs(r.rect.height() - 21.0f) > 1e-3f) continue;
            EXPECT_NEAR(r.rect.width(), c.pill, 1e-3f) << c.width;
            ++pills;
        }
        // Without the count the loop would pass even if no pill was drawn.
        EXPECT_EQ(pills, 3u) << c.width;
    }
}

TEST(ContourView, PillGoesAboveAMarkerNearTheBottom) {
    // Full amounts on a plot 200 points high: the low band's deepest range lies within 33 points of the bottom.
    const PlotScale low{.left = 20, .top = 240, .right = 740, .bottom = 440, .contour = true};
    // Here one decibel is 10 points, so the pill flips once the range at the band centre goes
    // below about -13.7 dB.
    ContourRig rig(contour_patch({{ParamId::BassControl, 100}, {ParamId::Amount, 150}}));
    rig.plot = low;
    const Vec2 deep = rig.marker(0);
    ContourRig shallow_rig(contour_patch({{ParamId::BassControl, 10}}));
    shallow_rig.plot = low;
    const Vec2 shallow = shallow_rig.marker(0);
    for (auto [r, marker] : {std::pair{&rig, deep}, {&shallow_rig, shallow}}) {
        r->show();
        const bool above = marker.y + 33.0f > kPlot.bottom;
        bool seen = false;
        for (const auto& s : only<toolkit::RectShape>(r->shapes())) {
            // The other bands have pills too; only the one centred on this marker's x counts.
            if (std::abs(s.rect.height() - 21.0f) > 1e-3f || std::abs(0.5f * (s.rect.min.x + s.rect.max.x) - marker.x) > 1e-3f) continue;
            EXPECT_NEAR(0.5f * (s.rect.min.y + s.rect.max.y), marker.y + (above ? -23.0f : 23.0f), 1e-3f);
            seen = true;
        }
        EXPECT_TRUE(seen);
    }
    // Makes sure the two rigs really cover both sides of the limit.
    EXPECT_GT(deep.y + 33.0f, kPlot.bottom);
    EXPECT_LT(shallow.y + 33.0f, kPlot.bottom);
}

TEST(ContourView, LiveCutsAndBypass) {
    const AnalysisPalette colours = analysis_palette(build_studio_palette(true));
    // A cut of 0.04 dB draws no reduction disc; 3 dB draws one at the reduction's y.
    ContourRig rig(contour_patch({{ParamId::BassControl, 60}, {ParamId::LowMidControl, 60}}), {0.04f, 3.0f, 0.0f});
    rig.show();
    const auto dots = rig.discs(3.0f);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].fill, colours.gold);
    EXPECT_NEAR(dots[0].center.x, rig.marker(1).x, 1e-3f);
    // The halo of the 3 dB cut: min(3.6, 7) + 4 = 7.6.
    EXPECT_EQ(rig.discs(std::min(1.2f * 3.0f, 7.0f) + 4.0f).size(), 1u);

    // Bypass: nothing cuts, the reduction is flat at 0 dB and everything is muted.
    Patch bypassed = rig.view.program.effective;
    set_patch_value(bypassed, ParamId::Bypass, 1.0f);
    // The snapshot still reports cuts, so the flat curve can only come from the view ignoring
    // them.
    ContourRig off(bypassed, {2.0f, 3.0f, 4.0f});
    off.show();
    EXPECT_TRUE(off.discs(3.0f).empty());
    const float y0 = kPlot.top + 3.0f * 400.0f / 20.0f;
    for (const auto& path : only<toolkit::PathShape>(off.shapes())) {
        // Only the narrowest stroke is drawn at full colour; the 9 and 4 wide ones are faded.
        if (path.stroke.width == 1.9f) {
            EXPECT_EQ(path.stroke.color, colours.muted_text);
        }
        for (const Vec2& p : path.points) EXPECT_NEAR(p.y, y0, 1e-3f);
    }
    for (const auto& c : only<toolkit::CircleShape>(off.shapes())) {
        if (c.stroke.width > 0.0f) {
            EXPECT_EQ(c.stroke.color, colours.muted_text);
        }
    }
}

TEST(ContourView, PlotWithoutAreaDrawsAndEditsNothing) {
    ContourRig rig(contour_patch({{ParamId::BassControl, 50}}));
    // A zero height would be the divisor of the drag step, so the view has to return before it
    // reaches the markers.
    rig.plot.bottom = rig.plot.top;
    const Vec2 p{rig.plot.left + 100.0f, rig.plot.top};
    rig.show({th::move_to(p), th::button_down(p)});
    rig.show({th::move_to(p + Vec2{0, 40})});
    rig.show({th::button_up(p + Vec2{0, 40})});
    EXPECT_TRUE(rig.actions.empty());
    EXPECT_TRUE(rig.shapes().empty());
}

// A loud steady tone at each band centre through the chain with only Contour on: the drawn reduction at the
// centre is the tone's measured level at the output over the input.
TEST(ContourView, DrawnReductionIsWhatTheChainCuts) {
    Patch patch = default_patch();
    // Any other stage that changed the level would count as a cut in the measurement.
    for (ParamId id : {ParamId::ToneEnabled, ParamId::DynamicsEnabled, ParamId::ColourEnabled, ParamId::StereoEnabled,
                       ParamId::LimiterEnabled}) {
        set_patch_value(patch, id, 0.0f);
    }
    set_patch_value(patch, ParamId::ContourEnabled, 1.0f);
    for (ParamId id : kContourBandParams) set_patch_value(patch, id, 100.0f);
    for (size_t band = 0; band < kContourBandCount; ++band) {
        SCOPED_TRACE(::testing::Message() << "band at " << kContourCentres[band] << " Hz");
        steady_tones::ToneSet tones;
        tones.frequencies = {kContourCentres[band]};
        tones.window = 48000;  // one second: 1 Hz bins hold every band centre
        // Two seconds at 48 kHz let the cut settle; the meters are read once at the end but the
        // level over a whole second, and they agree only if the cut holds still.
        const size_t settle = 96000;
        // The 384 extra samples are for the output window, which starts that much later: 96000 +
        // 384 + 48000 = 144384, the exact end of the signal.
        const std::vector<float> x = steady_tones::tone_signal(tones, 0.7, settle + tones.window + 384);
        MixbusProcessor chain = create_mixbus_processor(48000, patch);
        std::vector<float> y(x.size());
        for (size_t n = 0; n < x.size(); ++n) y[n] = process_mixbus_frame(chain, {x[n], x[n]}, true).left;
        const std::span<const float> input(x.data() + settle, tones.window);
        const std::span<const float> output(y.data() + settle + 384, tones.window);
        // Dividing by the input's phasor takes out the tone's own level, leaving the chain's gain
        // at that frequency.
        const double measured = steady_tones::gain_db(steady_tones::tone_phasor(output, tones.frequencies[0], 48000, tones.window) /
                                                      steady_tones::tone_phasor(input, tones.frequencies[0], 48000, tones.window));

        // Read after the last sample, so it holds the cuts at the end of the measured second.
        const MeterSnapshot snapshot = meter_snapshot(chain);
        ContourRig rig(patch, {snapshot.contour_cut_low, snapshot.contour_cut_mid, snapshot.contour_cut_high});
        rig.show();
        std::optional<toolkit::CircleShape> dot;
        for (const auto& d : rig.discs(3.0f)) {
            // Other bands may cut this tone too and draw their own dots; x picks the right one.
            if (std::abs(d.center.x - rig.marker(band).x) < 1e-3f) dot = d;
        }
        ASSERT_TRUE(dot.has_value());
        // The tolerance of 0.2 dB is 4 points on this plot.
        EXPECT_NEAR(gain_at_y(kPlot, dot->center.y), measured, 0.2);
        EXPECT_LT(measured, -1.0);  // the loud tone is really cut
    }
}

}  // namespace
}  // namespace veltrane
