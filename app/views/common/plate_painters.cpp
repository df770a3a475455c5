/*
 * Draws the plates' raised panels, titles, gain reduction gauge and artwork. The gauge is layered
 * on a raised panel: glass shading, then scale, needle and hub, with ticks, numbers and needle
 * placed by one shared direction function so that they agree. The artwork is a textured mesh of 6
 * by 4 vertices whose opacity falls off toward the edges that must not show.
 */
#include "app/views/common/plate_painters.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/views/common/styled_label_font.h"
#include "base/numbers.h"
#include "studio_kit/components/analysis/curve_points.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "ui_kit/images/image_atlas.h"
#include "ui_kit/images/program_artwork.h"

namespace veltrane {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

namespace {

constexpr Color32 kFaceLit = Color32::from_rgb(0xFF, 0xED, 0xB8);
constexpr Color32 kFaceUnlit = Color32::from_rgb(0xB8, 0xAD, 0x95);
constexpr Color32 kRed = Color32::from_rgb(0xAD, 0x30, 0x1E);
constexpr Color32 kInk = Color32::from_rgb(0x3E, 0x30, 0x21);
constexpr Color32 kHub = Color32::from_rgb(0x28, 0x24, 0x20);
constexpr Color32 kHubLight = Color32::from_rgb(0xA7, 0x9E, 0x93);
constexpr double kSleeveTexels = 627.0;
// These stops, as fractions of the artwork's side, place the vertices and also pick their texture
// coordinates, so moving one shifts a fade without distorting the picture.
constexpr float kColumnStops[] = {0.0f, 0.095f, 0.65f, 0.78f, 0.915f, 1.0f};
constexpr float kRowStops[] = {0.0f, 0.1f, 0.83f, 1.0f};

// Maps −48..0 dB to 0..1, so −12 dB gives 0.75; a level that is not finite reads as empty.
float level_fraction(float db) { return std::isfinite(db) ? clampf(db / 48.0f + 1.0f, 0.0f, 1.0f) : 0.0f; }

// The scale angle of a gain reduction fraction u (0 at 20 dB on the left, 1 at 0 dB on the right).
Vec2 scale_direction(float u) {
    // Runs from −0.71π to −0.29π, evenly either side of −0.5π, which points straight up because y
    // grows downward.
    const float angle = (u * 0.42f - 0.71f) * std::numbers::pi_v<float>;
    return {std::cos(angle), std::sin(angle)};
}

void paint_gauge_scale(const toolkit::Painter& painter, Vec2 pivot, float r, const Rect& face) {
    const float width = std::fmax(face.height() / 46.0f, 0.9f);
    std::vector<Vec2> red;
    studio_kit::gauge_arc_points(red, pivot, r, {0, 10});
    painter.add(toolkit::PathShape{std::move(red), false, {}, {width, kRed, {}}});
    std::vector<Vec2> ink;
    studio_kit::gauge_arc_points(ink, pivot, r, {10, 40});
    painter.add(toolkit::PathShape{std::move(ink), false, {}, {width, kInk, {}}});
    // A face lower than 49 points loses only its numbers; the ticks stay.
    const bool numbered = face.height() >= 49.0f;
    // One tick per dB, starting at 20 dB on the left. The ticks for 20 to 16 dB are red, and the
    // one for 15 dB (i = 5) is already ink.
    for (int i = 0; i <= 20; ++i) {
        const bool major = i % 5 == 0;
        const Vec2 d = scale_direction(static_cast<float>(i) / 20.0f);
        // Ticks run inward from here, major ones to 0.72·r and minor ones to 0.79·r, which keeps
        // them clear of the numbers centred at r.
        const float outer = 0.86f * r;
        painter.line_segment(pivot + d * outer, pivot + d * (outer - (major ? 0.14f : 0.07f) * r),
                             {major ? 1.2f : 0.7f, i < 5 ? kRed : kInk});
        if (major && numbered) {
            const Vec2 at = pivot + d * r;
            studio_kit::paint_text_in_rect(painter, Rect{at - Vec2{9.5f, 6.0f}, at + Vec2{9.5f, 6.0f}}, std::to_string(20 - i),
                                           toolkit::FontId{9.0f, toolkit::FontFamily{}}, kInk);
        }
    }
}

}  // namespace

float plate_title_size(std::string_view key, bool compact) {
    // Compact titles ignore the family, except for "digital".
    if (compact) return key == "digital" ? 13.0f : 16.5f;
    if (key == "barlow") return 26.5f;
    if (key == "script") return 24.5f;
    if (key == "mono" || key == "digital") return 17.5f;
    // Also the size for a key that is not listed above.
    return 21.0f;
}

void paint_plate_title(toolkit::Context& ctx, const toolkit::Painter& painter, std::string_view family_key, Color32 ink,
                       const Rect& rect, const std::string& text, bool compact) {
    const toolkit::FontId font = styled_label_font(ctx, family_key, text, plate_title_size(family_key, compact), compact);
    const Vec2 inset{compact ? 3.0f : 6.0f, 1.0f};
    studio_kit::paint_text_in_rect(painter, Rect{rect.min + inset, rect.max - inset}, text, font, ink);
}

std::pair<float, float> level_pair_fractions(float a_db, float b_db) { return {level_fraction(a_db), level_fraction(b_db)}; }

void paint_raised_panel(const toolkit::Painter& painter, const Rect& rect, Color32 colour) {
    const toolkit::CornerRadius radius = toolkit::CornerRadius::same(1);
    // Moved down by 1.5 points, the shadow reaches 3.3 points below the rect and shows past the
    // 2-point rim painted over it. On the other three sides the rim covers it.
    const Rect shadow = studio_kit::grown(rect, 1.8f);
    painter.rect_filled({shadow.min + Vec2{0, 1.5f}, shadow.max + Vec2{0, 1.5f}}, radius, Color32{100, 100, 100, 100});
    painter.rect_filled(studio_kit::grown(rect, 2.0f), radius, Color32::from_rgb(0x0D, 0x10, 0x13));
    painter.rect_filled(rect, radius, colour);
    painter.rect_stroke(rect, {}, {1.0f, Color32{0, 0, 0, 146}}, toolkit::StrokeKind::Inside);
}

void paint_gain_reduction_gauge(const toolkit::Painter& painter, const Rect& rect, float gain_reduction_db, bool lit) {
    if (!studio_kit::drawable_rect(rect)) return;
    // The height limit uses the rect's own width, before the cap of 206: a rect of 300 × 200 gives
    // a face of 206 × 180, one of 100 × 100 gives 100 × 60.
    const Vec2 size{std::fmin(rect.width(), 206.0f), std::fmin(rect.height(), 0.6f * rect.width())};
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    const Rect face{centre - size * 0.5f, centre + size * 0.5f};
    paint_raised_panel(painter, face, lit ? kFaceLit : kFaceUnlit);
    const studio_kit::GradientStop glass[] = {
        {0.0f, Color32{0, 0, 0, 80}}, {0.3f, Color32::transparent()}, {0.66f, Color32{46, 46, 46, 46}}, {1.0f, Color32{0, 0, 0, 52}}};
    // Painted before the scale and the needle, so the shading does not dim them.
    studio_kit::paint_gradient_rect(painter, face, false, glass);

    const Vec2 pivot{centre.x, face.max.y - 0.06f * size.y};
    // A face of 100 × 60 gives min(64, 44.4) = 44.4. The pivot is 3.6 points above the bottom
    // edge, so the middle number is centred 12 points below the top and its 12-point box fits.
    const float r = std::fmin(0.64f * size.x, 0.74f * size.y);
    paint_gauge_scale(painter, pivot, r, face);

    // A negative or non-finite reduction rests the needle at 0 dB; anything over 20 dB stops at
    // the left end.
    const float reduction = std::isfinite(gain_reduction_db) ? clampf(gain_reduction_db / 20.0f, 0.0f, 1.0f) : 0.0f;
    // The scale fraction is 1 at 0 dB, hence the reversal: 5 dB gives 1 − 0.25 = 0.75, the
    // direction of the tick numbered 5. The tip ends just beyond the ticks.
    const Vec2 tip = pivot + scale_direction(1.0f - reduction) * (0.93f * r);
    const Vec2 drop{2.0f, 1.5f};
    painter.line_segment(pivot + drop, tip + drop, {1.8f, Color32{0, 0, 0, 47}});
    painter.line_segment(pivot, tip, {1.5f, kRed});

    const Vec2 cap{0.18f * size.x, 0.06f * size.y};
    // Cap and hub come last to cover the foot of the needle and its shadow.
    painter.rect_filled({pivot - cap, pivot + cap}, toolkit::CornerRadius::same(1), kInk);
    painter.circle_filled(pivot, std::fmax(2.0f, 0.078f * size.y), kHub);
    painter.circle_filled(pivot + Vec2{-0.5f, -1.0f}, 1.6f, kHubLight);
}

void paint_plate_artwork(toolkit::Context& ctx, const toolkit::Painter& painter, const Rect& rect, uint64_t row, bool centred) {
    if (!studio_kit::drawable_rect(rect)) return;
    // Left-aligned artwork may be taller than the rect: 200 × 50 gives a side of 62, with 6 points
    // cut off above and below by the clip at the end.
    const float f = centred ? 0.96f * std::fmin(rect.width(), rect.height()) : std::fmin(rect.width(), 1.24f * rect.height());
    // The sleeves atlas is 2 × 2 cells of 627 texels; rows 1 to 3 are its cells 1 to 3.
    const auto cell = ui_kit::atlas_cell_uv(ui_kit::sleeves_atlas(), ctx, row, 0.0, kSleeveTexels / f);
    if (!cell) return;
    // The cells of the 2 × 2 atlas touch, so a window moved left of its cell would show the neighbour's edge:
    // a short rect keeps its cell's own texels.
    const Rect uv = cell->uv;
    const float left = centred ? (rect.min.x + rect.max.x - f) * 0.5f : rect.min.x;
    const float top = (rect.min.y + rect.max.y - f) * 0.5f;
    const float centred_columns[] = {0, 1, 1, 1, 1, 0};
    // Solid at the left edge, then fading out from 0.65 of the side to the right.
    const float left_columns[] = {1, 1, 1, 0.93f, 0.5f, 0};
    // Rows fade only where the artwork's top and bottom edges would show inside the rect; a taller
    // picture is cut by the clip instead.
    const bool fade_rows = centred || f < rect.height() - 1.0f;
    const float faded_rows[] = {0, 1, 1, 0};
    toolkit::Mesh mesh;
    mesh.texture_id = cell->texture;
    for (size_t j = 0; j < 4; ++j) {
        for (size_t i = 0; i < 6; ++i) {
            const float opacity = (centred ? centred_columns[i] : left_columns[i]) * (fade_rows ? faded_rows[j] : 1.0f);
            // The same value goes into all four channels, which fades the texture without tinting
            // it; 0.5 becomes 128.
            const uint8_t a = saturating_cast<uint8_t>(std::round(255.0f * opacity));
            mesh.add_vertex({left + kColumnStops[i] * f, top + kRowStops[j] * f}, Color32{a, a, a, a},
                            {uv.min.x + kColumnStops[i] * uv.width(), uv.min.y + kRowStops[j] * uv.height()});
        }
    }
    for (uint32_t j = 0; j < 3; ++j) {
        for (uint32_t i = 0; i < 5; ++i) {
            // Each row holds 6 vertices, so k + 6 lies directly below k.
            const uint32_t k = j * 6 + i;
            mesh.add_triangle(k, k + 1, k + 6);
            mesh.add_triangle(k + 6, k + 1, k + 7);
        }
    }
    painter.with_clip_rect(rect).add(toolkit::MeshShape{std::move(mesh)});
}

}  // namespace veltrane
