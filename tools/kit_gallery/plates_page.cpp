/*
 * Paints four sections of sample artwork straight through the painter at fixed coordinates, with
 * no layout to push them apart. Each section draws its heading at the given point, its samples
 * from 22 points below that, and a caption under each sample, stepping x by the sample's width and
 * a gap. The page function spaces the sections by hand, so a change in one section's height means
 * moving those after it. The theme is read once and handed to all four.
 */
#include "tools/kit_gallery/plates_page.h"

#include <string>

#include "app/views/common/plate_painters.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;

constexpr float kPlatesMargin = 24.0f;
const Color32 kPlate = Color32::from_rgb(52, 48, 44);

void draw_gauges(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Gain-reduction gauges: 0, 6 and 20 dB, lit and unlit, 48 and 49 high");
    const Rect plate{{at.x, at.y + 22.0f}, {at.x + 1130.0f, at.y + 276.0f}};
    studio_kit::paint_inset_panel(ctx, painter, plate, kPlate, 1);
    const float reductions[] = {0.0f, 6.0f, 20.0f};
    float x = plate.min.x + 20.0f;
    // The first three columns are lit and the last three unlit, and both halves run through the
    // same three readings, so column i and column i + 3 differ only in the light.
    for (int i = 0; i < 6; ++i) {
        const float gr = reductions[i % 3];
        const bool lit = i < 3;
        const Rect big = Rect::from_min_size({x, plate.min.y + 16.0f}, {160.0f, 96.0f});
        paint_gain_reduction_gauge(painter, big, gr, lit);
        // This gauge and the next have the same width and differ by one point in height, 49
        // against 48, so a look that changes between those heights shows here.
        const Rect tall = Rect::from_min_size({x + 20.0f, plate.min.y + 132.0f}, {120.0f, 49.0f});
        paint_gain_reduction_gauge(painter, tall, gr, lit);
        const Rect low = Rect::from_min_size({x + 20.0f, plate.min.y + 196.0f}, {120.0f, 48.0f});
        paint_gain_reduction_gauge(painter, low, gr, lit);
        // x + 80 is the middle of all three gauges: half of 160, and 20 + half of 120.
        page_caption(painter, t, {x + 80.0f, plate.max.y + 6.0f}, std::to_string(static_cast<int>(gr)) + " dB, " + (lit ? "lit" : "unlit"), Align2::center_top());
        // 160 points of gauge and a gap of 24. The sixth column ends at 20 + 5 * 184 + 160 = 1100,
        // inside the plate's 1130.
        x += 184.0f;
    }
}

void draw_panels_and_text(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Raised panels with fitted texts");
    const Rect plate{{at.x, at.y + 22.0f}, {at.x + 1130.0f, at.y + 112.0f}};
    studio_kit::paint_inset_panel(ctx, painter, plate, kPlate, 0);
    // The first two boxes hold the same text at different sizes, and the later ones put longer
    // texts into smaller boxes, to show how the text is fitted.
    const struct {
        float width, height;
        const char* text;
    } boxes[] = {{220, 40, "Output ceiling"}, {110, 30, "Output ceiling"}, {70, 22, "Stereo width control"},
                 {50, 18, "Transient shaping"}, {150, 56, "Tone"}};
    float x = plate.min.x + 20.0f;
    for (const auto& b : boxes) {
        // 90 is the plate's height, 112 - 22, so each box is centred on it: a box 40 high starts
        // 25 points down.
        const Rect r = Rect::from_min_size({x, plate.min.y + (90.0f - b.height) * 0.5f}, {b.width, b.height});
        paint_raised_panel(painter, r, Color32::from_rgb(232, 222, 200));
        studio_kit::paint_text_in_rect(painter, r, b.text, FontId{16.0f, proportional_family()}, Color32::from_rgb(40, 32, 24));
        page_caption(painter, t, {x + b.width * 0.5f, plate.max.y + 6.0f},
                std::to_string(static_cast<int>(b.width)) + " × " + std::to_string(static_cast<int>(b.height)), Align2::center_top());
        x += b.width + 40.0f;
    }
}

void draw_artwork(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Plate artwork rows 1 to 3: centred, then from the left");
    float x = at.x;
    for (uint64_t row = 1; row <= 3; ++row) {
        // Two cells for each row, 186 points apart; the six end at 5 * 186 + 170 = 1100 points
        // from the start.
        for (const bool centred : {true, false}) {
            const Rect r = Rect::from_min_size({x, at.y + 22.0f}, {170.0f, 120.0f});
            // The artwork is painted over this ground, so the fill must come first.
            painter.rect_filled(r, {}, kPlate);
            paint_plate_artwork(ctx, painter, r, row, centred);
            page_caption(painter, t, {x + 85.0f, r.max.y + 6.0f}, "row " + std::to_string(row) + (centred ? ", centred" : ", left"), Align2::center_top());
            x += 186.0f;
        }
    }
}

// Each family key's nameplate title, full size and compact, in Latin and in Chinese (which falls back).
void draw_titles(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Plate titles by family key: full size, compact, and a Chinese title");
    const char* keys[] = {"barlow", "serif", "script", "digital", "brush", "stamp", "engraved", "block", "mono"};
    const Color32 ink = Color32::from_rgb(44, 34, 24);
    float x = at.x;
    for (const char* key : keys) {
        // The three boxes are stacked with 6-point gaps: 22 to 56, 62 to 86 and 92 to 122 below
        // the heading's top.
        const Rect full = Rect::from_min_size({x, at.y + 22.0f}, {118.0f, 34.0f});
        const Rect compact = Rect::from_min_size({x, at.y + 62.0f}, {118.0f, 24.0f});
        const Rect chinese = Rect::from_min_size({x, at.y + 92.0f}, {118.0f, 30.0f});
        for (const Rect& r : {full, compact, chinese}) paint_raised_panel(painter, r, Color32::from_rgb(232, 222, 200));
        paint_plate_title(ctx, painter, key, ink, full, "Dynamics 1", false);
        paint_plate_title(ctx, painter, key, ink, compact, "Dynamics 1", true);
        paint_plate_title(ctx, painter, key, ink, chinese, "动态", false);
        page_caption(painter, t, {x + 59.0f, chinese.max.y + 6.0f}, key, Align2::center_top());
        // Boxes of 118 and a gap of 8; nine keys take 8 * 126 + 118 = 1126 points, so a tenth
        // would widen the page.
        x += 126.0f;
    }
}

}  // namespace

void draw_plates_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    draw_gauges(ctx, painter, t, {kPlatesMargin, kPlatesMargin});
    // The gauges' captions start at 24 + 276 + 6 = 306, so this heading clears them by the height
    // of a caption line. The next two sections are spaced in the same way.
    draw_panels_and_text(ctx, painter, t, {kPlatesMargin, 336.0f});
    draw_artwork(ctx, painter, t, {kPlatesMargin, 478.0f});
    draw_titles(ctx, painter, t, {kPlatesMargin, 650.0f});
}

}  // namespace veltrane::tools
