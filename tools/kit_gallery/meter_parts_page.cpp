/*
 * Feeds synthetic loudness and stereo signals to the meter column's painters, so that one frame
 * shows them in chosen states. The sample builders return vectors of pairs; the loudness ones go
 * straight to the history painter, while the stereo ones first pass through two histogram updates
 * that build a display state. Each draw rebuilds its signals from fixed formulas and a fixed noise
 * seed, so the same input reaches the painters every frame. The three sections sit at fixed
 * heights, and each moves its own x along from one specimen to the next.
 */
#include "tools/kit_gallery/meter_parts_page.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "app/views/common/meter_pieces.h"
#include "app/views/meters/field_housing.h"
#include "app/views/meters/field_section.h"
#include "app/views/meters/phase_display.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/loudness_history.h"
#include "studio_kit/components/analysis/phase_histogram.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using studio_kit::LoudnessPair;
using studio_kit::rgb;
using studio_kit::StereoPair;
using ui_kit::KitTheme;

constexpr float kMeterPageMargin = 24.0f;
constexpr float kTraceColumnWidth = 184.0f;
constexpr float kFieldHeight = 179.0f;  // the column's field section at this width
const Color32 kColumnPanel = rgb(0x1C2328);
const FieldHousingColours kHousing{rgb(0x04604A), rgb(0x62EDA4)};
constexpr std::array<Color32, 3> kRamp{rgb(0x39F0D6), rgb(0xB78FFF), rgb(0xFF7445)};

// A repeatable noise in [−1, 1].
class Noise {
public:
    float next() {
        // The step relies on unsigned 32-bit arithmetic wrapping round; with a signed state the
        // overflow would be undefined.
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The range 0 to 16777215
        // over 8388608 runs from 0 to just under 2, so the result starts at −1 and stays just
        // below 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_ = 12345u;
};

std::vector<LoudnessPair> busy_history() {
    Noise noise;
    std::vector<LoudnessPair> history;
    for (int k = 0; k < 600; ++k) {
        const float t = static_cast<float>(k);
        // The first value stays within −17.7 to −10.3 and the second within −16.0 to −13.2, so the
        // quick and the slow curve keep crossing.
        history.push_back({-14.0f + 3.2f * std::sin(t / 23.0f) + 0.5f * noise.next(), -14.6f + 1.4f * std::sin(t / 90.0f)});
    }
    // Only the second value of frames 380 to 391 becomes NaN; the first stays finite, so the gap
    // belongs to one curve alone.
    for (int k = 380; k < 392; ++k) history[static_cast<size_t>(k)][1] = NAN;  // a missing stretch
    return history;
}

std::vector<LoudnessPair> short_history() {
    // 560 padding frames and the 40 real ones make 600, the same length as the busy history, with
    // the real frames at the end.
    std::vector<LoudnessPair> history(560, LoudnessPair{-120.0f, -120.0f});  // padded as the live trace is
    for (int k = 0; k < 40; ++k) {
        const float t = static_cast<float>(k);
        history.push_back({-24.0f + 0.2f * t + std::sin(t / 3.0f), -25.0f + 0.15f * t});
    }
    return history;
}

void draw_traces(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Loudness trace: 600 frames hovered at −1.5 s with a short-term gap; 40 frames");
    const std::vector<LoudnessPair> busy = busy_history();
    const std::vector<LoudnessPair> brief = short_history();
    struct Trace {
        // Points at a vector local to draw_traces, which lets the busy history appear at two
        // widths without a copy.
        const std::vector<LoudnessPair>* history;
        float width;
        bool hovering;
    };
    const Trace traces[] = {{&busy, 172.0f, true}, {&brief, 172.0f, false}, {&busy, 320.0f, true}};
    float x = at.x;
    for (const Trace& trace : traces) {
        const std::vector<LoudnessPair>& history = *trace.history;
        const float w = trace.width;
        // The box is 12 wider than the trace, and the style below takes 6 off each side, so a 172
        // trace gets a plot 172 wide and 66 high.
        const Rect box{{x, at.y + 24.0f}, {x + w + 12.0f, at.y + 24.0f + 78.0f}};
        studio_kit::paint_inset_panel(ctx, painter, studio_kit::grown(box, 6.0f), kColumnPanel, 0);
        paint_inset_frame(painter, box, rgb(0x89DBDC));
        const studio_kit::LoudnessHistoryStyle style{studio_kit::grown(box, -6.0f), rgb(0x27373D),
                                                     {rgb(0x39F0D6), rgb(0xB78FFF)}};
        // Index 449 is 150 frames before the last one, 599, which is the heading's −1.5 s at 100
        // frames a second.
        studio_kit::paint_loudness_history(style, painter, history, history.size(), -14.0f, trace.hovering, 449);
        x = box.max.x + 30.0f;
    }
}

// A 440 Hz sine with the given channel gains.
std::vector<StereoPair> sine(float left, float right) {
    std::vector<StereoPair> frames;
    // 640 frames at 48 kHz last about 13.3 ms, or nearly six periods of the tone.
    for (int k = 0; k < 640; ++k) {
        const float s = 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(k) / 48000.0f);
        frames.push_back({left * s, right * s});
    }
    return frames;
}

// Two sources mixed per channel: shared·a + own·b, with b independent on each side.
std::vector<StereoPair> spread(float shared, float own) {
    // Every call starts from the same seed, so two spreads differ only by their gains and not by
    // their noise.
    Noise noise;
    std::vector<StereoPair> frames;
    for (int k = 0; k < 640; ++k) {
        const float a = noise.next();
        // A braced list is evaluated left to right, so the left channel takes its own noise before
        // the right. As function arguments the two draws could swap.
        frames.push_back({0.3f * (shared * a + own * noise.next()), 0.3f * (shared * a + own * noise.next())});
    }
    return frames;
}

struct PhaseScene {
    const char* name;
    std::vector<StereoPair> input;
    std::vector<StereoPair> output;
    std::vector<StereoPair> earlier;  // the output a moment ago, which the peak hold remembers
};

// Builds the display state in two steps on one zeroed state: first the earlier output with a time
// of 0, then the current output 0.15 later. The input is the same in both. Swapping the calls
// would leave the earlier output as the current one.
PhaseDisplayState scene_state(const PhaseScene& scene) {
    PhaseDisplayState state{};
    studio_kit::update_phase_histograms(state, scene.input, scene.input.size(), scene.earlier, scene.earlier.size(), 0.0f);
    studio_kit::update_phase_histograms(state, scene.input, scene.input.size(), scene.output, scene.output.size(), 0.15f);
    return state;
}

void draw_housings(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Phase display in its housing: input outline, output fan and peak hold");
    const PhaseScene scenes[] = {
        {"Silence", sine(0, 0), sine(0, 0), sine(0, 0)},
        {"Mono", sine(1, 1), sine(1, 1), sine(1, 0.8f)},
        {"Wide", spread(0.8f, 0.35f), spread(0.55f, 0.7f), spread(0.6f, 0.6f)},
        {"Anti-phase", sine(1, -0.9f), sine(1, -1), spread(-0.5f, 0.6f)},
    };
    float x = at.x;
    for (const PhaseScene& scene : scenes) {
        const Rect field{{x, at.y + 24.0f}, {x + kTraceColumnWidth, at.y + 24.0f + kFieldHeight}};
        // The housing may return no screen, in which case only the display is skipped; the caption
        // and the step to the next field still happen.
        if (const std::optional<Rect> screen = paint_field_housing(ctx, kHousing, painter, field)) {
            paint_phase_display(painter, field_screen_layout(*screen).phase, scene_state(scene), rgb(0x425053), rgb(0xC3CFCD), kRamp);
        }
        page_caption(painter, t, {0.5f * (field.min.x + field.max.x), field.max.y + 6.0f}, scene.name, Align2::center_top());
        x = field.max.x + 24.0f;
    }
}

void draw_small_housings(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Housings 44 × 38 (no ornaments), 106 × 77, 152 × 150 and 260 × 210");
    const Vec2 sizes[] = {{44, 38}, {106, 77}, {152, 150}, {260, 210}};
    const PhaseScene wide{"", spread(0.8f, 0.35f), spread(0.55f, 0.7f), spread(0.6f, 0.6f)};
    // Computed once and painted at each size, so the specimens differ in their geometry alone.
    const PhaseDisplayState state = scene_state(wide);
    float x = at.x;
    for (const Vec2 size : sizes) {
        const Rect field = Rect::from_min_size({x, at.y + 24.0f}, size);
        if (const std::optional<Rect> screen = paint_field_housing(ctx, kHousing, painter, field)) {
            paint_phase_display(painter, field_screen_layout(*screen).phase, state, rgb(0x425053), rgb(0xC3CFCD), kRamp);
        }
        x = field.max.x + 24.0f;
    }
}

}  // namespace

void draw_meter_parts_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    // The sections do not measure each other, so their tops must be kept apart by hand. The trace
    // boxes end at 24 + 24 + 78 = 126, before 150, and the housings end at 150 + 24 + 179 = 353,
    // which leaves room for captions before 390.
    draw_traces(ctx, painter, t, {kMeterPageMargin, kMeterPageMargin});
    draw_housings(ctx, painter, t, {kMeterPageMargin, 150.0f});
    draw_small_housings(ctx, painter, t, {kMeterPageMargin, 390.0f});
}

}  // namespace veltrane::tools
