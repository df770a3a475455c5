/*
 * Draws stage plates from short sample records. The three page functions only choose samples and
 * positions; plate() turns each one into a studio view, a captioned column and a stage layout, and
 * passes them to the plate's own drawing code. Meter readings travel through one live view state
 * shared by all the plates, which is rewritten before each is drawn. A sample may also replace the
 * layout's window, to show sizes the layout would not choose at that width.
 */
#include "tools/kit_gallery/plate_page.h"

#include <limits>
#include <optional>
#include <string>

#include "app/state/studio_view.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/plate/draw_plate.h"
#include "engine/analysis/live_view_state.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

using toolkit::Rect;

constexpr float kWide = 1180.0f;
constexpr float kNarrow = 580.0f;
constexpr float kPlateHeight = 260.0f;
// The extra 34 points hold the caption above the plate and the gap to the next row.
constexpr float kPlateRow = kPlateHeight + 34.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// What a plate shows: the gain reductions, the output levels and where the track is.
struct PlateSample {
    // Every field has a default, so a sample names only what it is about.
    const char* caption = "";
    uint8_t tab = 0;
    float reduction_db = 6.0f;
    // Unset keeps the layout's window, a positive value sets its width, and zero or less means no
    // window at all.
    std::optional<float> window_width = std::nullopt;  // replaces the layout's window, from the plate's left edge
    float position = 0.4f;                             // of a 210-second track
    bool live = false;
};

void plate(toolkit::Context& ctx, const PlateSample& sample, float left, float top, float width) {
    // Static, so the pointer put in the view stays valid after the call. All plates share it, so
    // each reading that differs between samples must be set again on every call.
    static LiveViewState live = create_live_view_state();
    live.current_meters.compressor_reduction = sample.reduction_db;
    live.current_meters.limiter_reduction = sample.reduction_db;
    live.current_meters.output_peak_left = -9.0f;
    live.current_meters.output_peak_right = -20.0f;
    // 75 seconds of sound at 48 kHz, 3,600,000 frames.
    live.frames_received = 48000u * 75u;

    StudioView view = testing::fake_studio_view(ui_kit::active_language(ctx));
    view.program.effective = app_testing::fixture_patch();
    view.live_view = &live;
    view.device_rate = 48000;
    view.duration = 210.0f;
    // A fraction of the duration: the default 0.4 of 210 seconds is 84 seconds in.
    view.position = sample.position;
    view.playing = true;
    view.live = sample.live;

    // The position makes the name unique within a page: the second row of a wide page is
    // "gallery.plate.20.310".
    const std::string name = std::string("gallery.plate.") + std::to_string(int(left)) + "." + std::to_string(int(top));
    toolkit::Ui column = page_column(ctx, name.c_str(), left, width, top, top + kPlateRow);
    page_caption(column, sample.caption);
    // Read after the caption is laid out, because min_rect() then ends at the caption's lower
    // edge.
    const float plate_top = column.min_rect().max.y + 4.0f;
    StageLayout layout = stage_layout({{left, plate_top}, {left + width, plate_top + kPlateHeight}}, sample.tab);
    if (sample.window_width) {
        // The override runs from the plate's left edge over its full height. For no window, the
        // left side is at plus infinity and the right at minus infinity, so the rectangle contains
        // no point and its width is not positive.
        layout.feature = *sample.window_width > 0.0f
                             ? Rect{{left, plate_top}, {left + *sample.window_width, plate_top + kPlateHeight}}
                             : Rect{{kInf, plate_top}, {-kInf, plate_top + kPlateHeight}};
    }
    draw_plate(column, view, layout, stage_style(sample.tab));
}

void rows(toolkit::Context& ctx, std::initializer_list<PlateSample> samples) {
    float top = 16.0f;
    for (const PlateSample& sample : samples) {
        plate(ctx, sample, 20.0f, top, kWide);
        top += kPlateRow;
    }
}

}  // namespace

void draw_plate_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    rows(ctx, {{.caption = "Tone", .tab = 0},
               {.caption = "Contour", .tab = 1},
               {.caption = "Dynamics, 0 dB", .tab = 2, .reduction_db = 0.0f},
               {.caption = "Colour", .tab = 3},
               {.caption = "Image", .tab = 4}});
}

void draw_plate_meters_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    rows(ctx, {{.caption = "Dynamics, 6 dB", .tab = 2, .reduction_db = 6.0f},
               {.caption = "Dynamics, 12 dB", .tab = 2, .reduction_db = 12.0f},
               {.caption = "Limit, 0 dB", .tab = 5, .reduction_db = 0.0f},
               {.caption = "Limit, 6 dB", .tab = 5, .reduction_db = 6.0f},
               {.caption = "Limit, 12 dB", .tab = 5, .reduction_db = 12.0f},
               {.caption = "Overview, 6 dB", .tab = 6, .reduction_db = 6.0f}});
}

void draw_plate_windows_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    const PlateSample samples[] = {
        {.caption = "Dynamics, window 82 wide", .tab = 2, .window_width = 82.0f},
        {.caption = "Dynamics, window 34 wide", .tab = 2, .window_width = 34.0f},
        {.caption = "Limit, window 100 wide", .tab = 5, .reduction_db = 9.0f, .window_width = 100.0f},
        {.caption = "Limit, no window", .tab = 5, .reduction_db = 9.0f, .window_width = 0.0f},
        {.caption = "Reels at the start", .tab = 6, .reduction_db = 0.0f, .position = 0.0f},
        {.caption = "Reels at the middle", .tab = 6, .reduction_db = 3.0f, .position = 0.5f},
        {.caption = "Reels at the end", .tab = 6, .position = 1.0f},
        {.caption = "Reels on live input", .tab = 6, .position = 0.0f, .live = true},
    };
    for (size_t i = 0; i < std::size(samples); ++i) {
        // Even samples go left and odd ones right, two to a row: sample 5 is at x 620 and y 16 + 2
        // * 294 = 604. Two narrow plates and their gap are as wide as one wide plate, 580 + 20 +
        // 580 = 1180.
        const float left = 20.0f + static_cast<float>(i % 2) * (kNarrow + 20.0f);
        plate(ctx, samples[i], left, 16.0f + static_cast<float>(i / 2) * kPlateRow, kNarrow);
    }
}

}  // namespace veltrane::tools
