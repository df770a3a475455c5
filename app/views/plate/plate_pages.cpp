// The plate layers of the pages without live meters: Tone's column caps, Contour's gradient and wavy
// lines, Colour's stripes and Image's ellipses, with their artwork windows.
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

#include "app/views/common/plate_painters.h"
#include "app/views/common/view_utilities.h"
#include "app/views/plate/plate_layers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/rack_material.h"

namespace veltrane {
namespace {

using studio_kit::GradientStop;
using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

// Paints the plate layers of four pages from the canvas alone, keeping no state. The Contour,
// Colour and Image layers first cover the whole page, then return early if the feature rect is not
// drawable, so everything tied to the window comes after that check. The Tone layer depends on the
// dial columns instead. Contour and Image build their lines as point lists that polyline turns
// into path shapes.
constexpr Color32 black(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

// These are the row numbers paint_plate_artwork looks up in the atlas, so they must follow its
// cell order.
constexpr uint64_t kContourArtwork = 1;
constexpr uint64_t kColourArtwork = 2;
constexpr uint64_t kImageArtwork = 3;
constexpr int kEllipsePoints = 96;

void vertical_gradient(const PlateCanvas& canvas, Color32 top, Color32 middle, float middle_at, Color32 bottom) {
    const GradientStop stops[] = {{0.0f, top}, {middle_at, middle}, {1.0f, bottom}};
    studio_kit::paint_gradient_rect(canvas.painter, canvas.layout.page, false, stops);
}

// Copies the points into the path, so a caller may overwrite its buffer for the next shape.
toolkit::PathShape polyline(std::span<const Vec2> points, Stroke stroke, bool closed) {
    toolkit::PathShape path;
    path.points.assign(points.begin(), points.end());
    path.closed = closed;
    path.stroke.width = stroke.width;
    path.stroke.color = stroke.color;
    return path;
}

}  // namespace

void paint_tone_layer(const PlateCanvas& canvas) {
    static constexpr Color32 kCaps[] = {rgb(0x223646), rgb(0x1B718F), rgb(0x00867E),
                                        rgb(0x3268BD), rgb(0x6C45A4), rgb(0xC5531F)};
    const Rect& plate = canvas.layout.page;
    const auto& columns = canvas.layout.dials;
    // Input and Low cut sit on a zone of their own, in the overview's look.
    if (columns.size() >= 3)
        canvas.painter.rect_filled({plate.min, {columns[2].rect.min.x, plate.max.y}}, {}, rgb(0x162138));
    // After the zone, so the grain covers it, but before the caps and dividers, which stay plain.
    studio_kit::rack_material_texture(canvas.ctx, canvas.painter, 1, plate);
    // Bounded by both lists: a column beyond the sixth gets neither cap nor divider.
    for (size_t i = 0; i < columns.size() && i < std::size(kCaps); ++i) {
        const Rect& column = columns[i].rect;
        canvas.painter.rect_filled({{column.min.x + 1.0f, column.min.y}, {column.max.x - 1.0f, plate.min.y + 4.0f}}, {},
                                   kCaps[i]);
        // A divider too near the plate's left edge is left out: a column starting 10 points in
        // gets none.
        if (column.min.x > plate.min.x + 12.0f)
            canvas.painter.line_segment({column.min.x, plate.min.y + 12.0f}, {column.min.x, plate.max.y - 9.0f},
                                        Stroke{1.0f, black(44)});
    }
}

void paint_contour_layer(const PlateCanvas& canvas) {
    const Rect& plate = canvas.layout.page;
    const Rect& window = canvas.layout.feature;
    vertical_gradient(canvas, rgb(0x391154), canvas.style.body, 0.6f, rgb(0x140A26));
    if (!studio_kit::drawable_rect(window)) return;
    paint_plate_artwork(canvas.ctx, canvas.painter, window, kContourArtwork, false);
    const Color32 line = toolkit::scale_colour(canvas.style.glow, 0.075f);
    if (line.is_transparent()) return;
    // Starts 8 points inside the window, so the lines run over the artwork's right edge.
    const Rect band{{window.max.x - 8.0f, plate.min.y}, plate.max};
    // Both ends count, giving 11 lines at 0, 0.1 and so on up to 1.
    for (int k = 0; k <= 10; ++k) {
        const auto points = plate_wave_points(static_cast<float>(k) / 10.0f, band);
        canvas.painter.add(polyline(points, Stroke{0.86f, line}, false));
    }
}

void paint_colour_layer(const PlateCanvas& canvas) {
    const Rect& plate = canvas.layout.page;
    const Rect& window = canvas.layout.feature;
    studio_kit::rack_material_texture(canvas.ctx, canvas.painter, 0, plate);
    if (!studio_kit::drawable_rect(window)) return;
    paint_plate_artwork(canvas.ctx, canvas.painter, window, kColourArtwork, false);
    static constexpr Color32 kStripes[] = {rgb(0x321711), rgb(0xE54A14), rgb(0xFEF4BC)};  // bottom up
    for (size_t i = 0; i < std::size(kStripes); ++i) {
        // On a plate ending at 260 the centres are 258, 256 and 254, which leaves 1 point free
        // below the lowest stripe.
        const float y = plate.max.y - 2.0f * static_cast<float>(i + 1);
        canvas.painter.line_segment({window.max.x, y}, {plate.max.x, y}, Stroke{2.0f, kStripes[i]});
    }
}

void paint_image_layer(const PlateCanvas& canvas) {
    const Rect& plate = canvas.layout.page;
    const Rect& window = canvas.layout.feature;
    vertical_gradient(canvas, rgb(0x003834), canvas.style.body, 0.5f, rgb(0x031C22));
    if (!studio_kit::drawable_rect(window)) return;
    const Vec2 centre{(window.min.x + window.max.x) / 2.0f, (window.min.y + window.max.y) / 2.0f};
    const Stroke stroke{1.0f, toolkit::scale_colour(canvas.style.glow, 0.29f)};
    std::array<Vec2, kEllipsePoints> points;
    for (int i = 0; i < 3; ++i) {
        // The radii scale with the plate, though the centre is the window's: 1180 by 260 gives
        // 330.4 by 114.4 for the first ellipse.
        const Vec2 radii{(0.28f + 0.074f * static_cast<float>(i)) * plate.width(),
                         (0.44f + 0.022f * static_cast<float>(i)) * plate.height()};
        for (int k = 0; k < kEllipsePoints; ++k) {
            // k stops short of a full turn, so no point repeats; the closed path joins the last to
            // the first.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kEllipsePoints;
            points[k] = centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y};
        }
        canvas.painter.add(polyline(points, stroke, true));
    }
    // Last, so the artwork lies over the ellipses, while Contour and Colour paint it under their
    // lines.
    paint_plate_artwork(canvas.ctx, canvas.painter, window, kImageArtwork, true);
}

}  // namespace veltrane
