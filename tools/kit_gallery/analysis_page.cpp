/*
 * Paints one gallery page of analysis views from signals computed on the spot, so nothing has to
 * be loaded or played. The entry function picks the theme and plot colours once and hands them,
 * with a fixed origin, to four section painters that place their panels relative to it. A section
 * fills a plot background first and then calls the kit's painters over it, since later shapes lie
 * on top. The generated input is the same on every draw.
 */
#include "tools/kit_gallery/analysis_page.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "studio_kit/components/analysis/colour_ramps.h"
#include "studio_kit/components/analysis/fold_lanes.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/tone_snapshots.h"
#include "studio_kit/components/analysis/vectorscope.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using studio_kit::StereoPair;
using ui_kit::KitTheme;

constexpr float kMargin = 24.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// The plot colours of the analysis views, on a plot background that follows the theme.
struct PlotColours {
    Color32 plot;
    Color32 grid;
    Color32 teal;
    Color32 muted;
    Color32 warm;
    Color32 violet;
};

// The muted entries are premultiplied: their channels are already scaled by the alpha of 173 and
// must not exceed it. In the dark set 102 stands for a full-strength 150, as 102 * 255 / 173 is
// about 150. Changing the opacity means rescaling all three.
PlotColours plot_colours(bool dark) {
    if (dark) {
        return {Color32::from_rgb(22, 25, 29), Color32::from_rgb(74, 82, 92), Color32::from_rgb(56, 200, 186),
                Color32::from_premultiplied(102, 102, 109, 173), Color32::from_rgb(240, 150, 70),
                Color32::from_rgb(150, 120, 240)};
    }
    return {Color32::from_rgb(244, 245, 247), Color32::from_rgb(176, 182, 190), Color32::from_rgb(0, 140, 128),
            Color32::from_premultiplied(76, 78, 84, 173), Color32::from_rgb(214, 110, 30),
            Color32::from_rgb(110, 80, 210)};
}

Rect plot_panel(const Painter& painter, const PlotColours& c, const Rect& r) {
    painter.rect_filled(r, CornerRadius::same(4), c.plot);
    return r;
}

// Kinds 0 to 2 place one sine differently in the two channels, and any other kind falls to noise.
// The generator has a fixed seed and is made anew per call, so repeated calls return identical
// noise.
std::vector<StereoPair> stereo_signal(int kind, size_t n) {
    std::mt19937 random(11);
    std::normal_distribution<float> gauss(0.0f, 0.22f);
    std::vector<StereoPair> pairs(n);
    for (size_t i = 0; i < n; ++i) {
        // A sine of 97 samples per cycle under a slow swell. For the 2048 samples used here i /
        // 700 runs from 0 to about 2.92, short of pi, so the gain climbs from 0.6 to 1.0 near
        // sample 1100 and falls back to about 0.69.
        const float v = 0.8f * std::sin(2.0f * kPi * static_cast<float>(i) / 97.0f) *
                        (0.6f + 0.4f * std::sin(static_cast<float>(i) / 700.0f));
        switch (kind) {
            case 0: pairs[i] = {v, v}; break;                              // mono sine
            case 1: pairs[i] = {v, 0.0f}; break;                           // left only
            case 2: pairs[i] = {v, -v}; break;                             // anti-phase
            default: pairs[i] = {gauss(random), gauss(random)}; break;  // decorrelated noise
        }
    }
    return pairs;
}

void draw_scopes(const Painter& painter, const KitTheme& t, const PlotColours& c, Vec2 at) {
    page_heading(painter, t, at, "Vectorscopes: large with a reference, small without; trails where live");
    const char* names[] = {"mono sine", "left only", "anti-phase", "decorrelated noise"};
    const std::vector<StereoPair> reference = stereo_signal(3, 2048);
    for (int kind = 0; kind < 4; ++kind) {
        const std::vector<StereoPair> main = stereo_signal(kind, 2048);
        // Kinds 0 and 2 are live and get the noise as reference; 1 and 3 get an empty span, so the
        // noise is not laid over itself.
        const bool live = kind % 2 == 0;
        const Rect large = plot_panel(painter, c, Rect::from_min_size({at.x + kind * 196.0f, at.y + 22.0f}, {184, 184}));
        const studio_kit::VectorscopeData data{live ? std::span<const StereoPair>(reference) : std::span<const StereoPair>{},
                                               main, c.grid, c.muted, c.teal, live};
        studio_kit::paint_vectorscope(data, painter, large);
        page_caption(painter, t, {large.min.x, large.max.y + 4.0f}, std::string(names[kind]) + (live ? ", live" : ""));
        const Rect small = plot_panel(painter, c, Rect::from_min_size({at.x + 800.0f + (kind % 2) * 100.0f,
                                                                       at.y + 22.0f + (kind / 2) * 100.0f},
                                                                      {84, 84}));
        // The flag is inverted against the large scope, so the two sizes together show every
        // signal both live and not live.
        studio_kit::paint_vectorscope({{}, main, c.grid, c.muted, c.teal, !live}, painter, small);
    }
    page_caption(painter, t, {at.x + 800.0f, at.y + 226.0f}, "84 points, the same four");
    const Rect tiny = plot_panel(painter, c, Rect::from_min_size({at.x + 1010.0f, at.y + 22.0f}, {40, 40}));
    const std::vector<StereoPair> silent(64, StereoPair{0.0f, 0.0f});
    studio_kit::paint_vectorscope({{}, silent, c.grid, c.muted, c.teal, false}, painter, tiny);
    page_caption(painter, t, {tiny.min.x, tiny.max.y + 4.0f}, "40 points, silence");
}

void draw_lanes(const Painter& painter, const KitTheme& t, const PlotColours& c, Vec2 at) {
    page_heading(painter, t, at, "Fold-down lanes: left, right, mono sum; 1,000 frames, frame 640 hovered");
    std::vector<studio_kit::FoldFrame> frames(1000);
    for (size_t i = 0; i < frames.size(); ++i) {
        const float s = static_cast<float>(i);
        // The cubed sine gives narrow pulses, one about every 63 frames (pi / 0.05). With the
        // ripple added, left stays within 0.05 to 0.85 and right within 0.05 to 0.80.
        const float beat = std::pow(std::fabs(std::sin(s * 0.05f)), 3.0f);
        const float left = 0.15f + 0.6f * beat + 0.1f * std::sin(s * 0.31f);
        const float right = 0.15f + 0.55f * beat + 0.1f * std::cos(s * 0.27f);
        // Starts at 0.45, peaks at 0.85 near frame 393 and drops to about 0.15 by the last frame,
        // so the mono lane stays under the average of the two channels.
        const float cancel = 0.45f + 0.4f * std::sin(s * 0.004f);  // the mono sum loses more in places
        frames[i] = {left, right, 0.5f * (left + right) * cancel};
    }
    const Rect r = plot_panel(painter, c, Rect::from_min_size({at.x, at.y + 22.0f}, {600, 190}));
    studio_kit::paint_fold_lanes({{c.teal, c.warm, c.violet}, c.grid}, painter, r, frames, true, 640);
}

void draw_ramps(const Painter& painter, const KitTheme& t, const PlotColours& c, Vec2 at) {
    page_heading(painter, t, at, "Ramp colours: three stops, ribbon layers, waterfall, glow and faded strokes");
    const studio_kit::ColourRamp3 ramp{at.x, at.x + 600.0f, c.teal, c.violet, c.warm};
    const Rect r = plot_panel(painter, c, Rect::from_min_size({at.x, at.y + 22.0f}, {600, 190}));
    for (int i = 0; i < 60; ++i) {
        const float x = r.min.x + i * 10.0f;
        painter.rect_filled({{x, r.min.y + 8.0f}, {x + 10.0f, r.min.y + 22.0f}}, {},
                            studio_kit::three_stop_colour(ramp, x + 5.0f));
    }
    float level = 0.0f;
    // The struct takes a pointer to level, so each write in the loop below changes the colours
    // without rebuilding it; level has to stay alive while layers is in use.
    const studio_kit::RibbonLayerColours layers{{c.teal, c.violet, c.warm}, {t.text, c.teal, c.violet}, &level};
    for (int i = 0; i < 12; ++i) {
        level = static_cast<float>(i) / 11.0f;
        for (uint32_t layer = 0; layer < 3; ++layer)
            painter.rect_filled(Rect::from_min_size({r.min.x + i * 50.0f, r.min.y + 28.0f + layer * 9.0f}, {46, 7}), {},
                                studio_kit::ribbon_layer_colour(layers, layer));
    }
    // A few waterfall lines receding upward, each coloured by the cell callback over its own baseline.
    for (int row = 5; row >= 0; --row) {
        // Row 5 is the rearmost and comes first in the countdown, so nearer rows paint over it.
        const float base = r.max.y - 12.0f - row * 14.0f;
        std::vector<Vec2> line;
        for (int i = 0; i <= 120; ++i) {
            const float x = r.min.x + i * 5.0f;
            // A Gaussian hump centred 200 points in for row 0 and 30 further right per row, so row
            // 5 peaks at 350. The next line keeps the points 2 to 48 above the baseline: 8 - 6 at
            // least, 8 + 34 + 6 at most.
            const float bump = std::exp(-std::pow((x - r.min.x - 200.0f - row * 30.0f) / 60.0f, 2.0f));
            line.push_back({x, base - 8.0f - 34.0f * bump - 6.0f * std::sin(i * 0.4f + row)});
        }
        const studio_kit::WaterfallCellColour cell{base, ramp, 1.0f, r.min.x, r.max.x, row / 5.0f, row == 0};
        painter.add(PathShape{line, false, {}, {1.4f, {}, studio_kit::waterfall_cell_callback(cell)}});
    }
    std::vector<Vec2> glow_line;
    std::vector<Vec2> faded_line;
    for (int i = 0; i <= 120; ++i) {
        const float x = r.min.x + i * 5.0f;
        glow_line.push_back({x, r.min.y + 78.0f + 8.0f * std::sin(i * 0.25f)});
        faded_line.push_back({x, r.min.y + 100.0f + 5.0f * std::cos(i * 0.2f)});
    }
    const studio_kit::GlowColour glow{r.min.x + 420.0f, 140.0f, c.warm, 0.8f, 1.0f};
    painter.add(PathShape{glow_line, false, {}, {3.0f, {}, studio_kit::glow_callback(glow)}});
    painter.add(PathShape{faded_line, false, {}, {2.0f, {}, studio_kit::faded_ramp_callback({ramp, 0.7f})}});
}

// Snapshot d of a tone sweep: harmonics falling off with order, the drive (and so the upper harmonics and
// the wave's flattening) easing off toward the back.
struct ToneHistory {
    std::vector<std::vector<float>> levels;
    std::vector<std::vector<float>> shaped;
    std::vector<float> reference;
    std::vector<studio_kit::ToneSnapshot> snapshots;

    explicit ToneHistory(size_t count) : levels(count), shaped(count), reference(64) {
        for (size_t i = 0; i < reference.size(); ++i) reference[i] = std::sin(2.0f * kPi * static_cast<float>(i) / 64.0f);
        for (size_t d = 0; d < count; ++d) {
            // The divisor is 32 whatever count is, so snapshot d looks the same in all three
            // stacks. Drive runs from 3.5 at d = 0 to about 1.08 at d = 31, which keeps the tanh
            // divisor below away from zero.
            const float drive = 1.0f + 2.5f * (1.0f - static_cast<float>(d) / 32.0f);
            for (size_t h = 0; h < 24; ++h) {
                const float order = static_cast<float>(h);
                // h counts from zero, so even h are harmonics 1, 3, 5 and the extra 9 is taken off
                // the even harmonics. For d = 0 the level at h = 1 is -4 - 5.5 - 9 - 1.7, about
                // -20.2, against -16.8 at h = 2.
                const float odd = h % 2 == 0 ? 0.0f : 9.0f;
                levels[d].push_back(-4.0f - order * (9.0f - drive) - odd - 2.0f * std::sin(0.3f * static_cast<float>(d) + order));
            }
            // Dividing by tanh(drive) pins the peak at 1.1 for any drive, so just the shape
            // changes: a reference sample of 0.5 becomes about 1.04 at drive 3.5 but 0.68 at 1.08.
            for (float s : reference) shaped[d].push_back(std::tanh(drive * s) / std::tanh(drive) * 1.1f);
            snapshots.push_back({reference, shaped[d], levels[d]});
        }
    }
};

void draw_tones(const Painter& painter, const KitTheme& t, const PlotColours& c, Vec2 at) {
    page_heading(painter, t, at, "Harmonics (harmonic 3 hovered) and test-tone waveforms: 1, 16 and 32 snapshots");
    const studio_kit::HarmonicViewStyle style{c.teal, c.violet, c.warm, scale_colour(c.grid, 0.8f), c.muted};
    const size_t counts[] = {1, 16, 32};
    for (int k = 0; k < 3; ++k) {
        const ToneHistory history(counts[k]);
        const float x = at.x + k * 416.0f;
        const Rect harmonics = plot_panel(painter, c, Rect::from_min_size({x, at.y + 22.0f}, {400, 170}));
        studio_kit::paint_harmonics(style, painter, {harmonics.min + Vec2{8, 8}, harmonics.max - Vec2{8, 8}},
                                    history.snapshots, true, 2);
        const Rect wave = plot_panel(painter, c, Rect::from_min_size({x, at.y + 198.0f}, {400, 170}));
        studio_kit::paint_tone_waveform(style, painter, {wave.min + Vec2{8, 8}, wave.max - Vec2{8, 8}}, history.snapshots);
    }
}

}  // namespace

// The origins are set by hand: the lanes end at x 624 and the ramps begin at 656, so a section
// that grows needs its neighbours moved.
void draw_analysis_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    const PlotColours c = plot_colours(ctx.style()->visuals.dark_mode);
    draw_scopes(painter, t, c, {kMargin, kMargin});
    draw_lanes(painter, t, c, {kMargin, 276.0f});
    draw_ramps(painter, t, c, {kMargin + 632.0f, 276.0f});
    draw_tones(painter, t, c, {kMargin, 506.0f});
}

}  // namespace veltrane::tools
