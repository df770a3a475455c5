// The compact and ruler looks of the number slider.
#include <cmath>
#include <iterator>
#include <utility>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/number_entry/slider_looks.h"
#include "ui_kit/text_painting.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;
using toolkit::Vec2;

constexpr float kCompactValueTextSize = 11.0f;
constexpr float kRulerNarrowWidth = 190.0f;
// Used in both themes for the groove, the cap's rim and its centre slot; the light theme also uses
// it for the minor ticks.
const Color32 kRulerDark = Color32::from_rgb(9, 13, 17);

// Colour × f in bytes.
Color32 times(Color32 colour, float f) { return toolkit::scale_colour(colour, f); }

Rect around(float x, float half_width, float y, float half_height) {
    return {{x - half_width, y - half_height}, {x + half_width, y + half_height}};
}


// Focus counts as well as the pointer, so a slider worked by keyboard gets the same highlight.
bool is_active(const toolkit::Response& response) { return response.hovered || response.dragged || response.has_focus; }

// The opaque grey of a stop along the cap's metal face, top and (three quarters as bright, 75 % opaque)
// bottom.
void paint_metal_face(const toolkit::Painter& painter, float left, float right, float top, float bottom) {
    constexpr std::pair<float, uint8_t> kStops[] = {{0.0f, 104}, {0.13f, 240}, {0.22f, 214}, {0.43f, 125},
                                                    {0.52f, 85}, {0.68f, 167}, {0.86f, 238}, {1.0f, 86}};
    toolkit::Mesh mesh;
    // Each stop adds its top vertex, then its bottom one, so stop i owns indices 2i and 2i + 1.
    // The triangle loop relies on that order.
    for (const auto& [t, grey] : kStops) {
        const float x = left + t * (right - left);
        // Adding 0.5 before the cast rounds to nearest: 240 gives 180. Even a grey of 255 gives
        // only 191, so no channel exceeds the alpha of 191, as premultiplied colours require.
        const auto dim = static_cast<uint8_t>(0.75f * grey + 0.5f);
        mesh.add_vertex({x, top + 0.5f}, Color32::from_rgb(grey, grey, grey));
        mesh.add_vertex({x, bottom - 0.5f}, Color32::from_premultiplied(dim, dim, dim, 191));
    }
    // Eight stops make seven strips of two triangles. Strip 1 uses vertices 2, 3, 4 and then 4, 3,
    // 5, sharing the diagonal so that no gap opens between them.
    for (uint32_t i = 0; i + 1 < std::size(kStops); ++i) {
        const uint32_t upper_left = 2 * i;
        const uint32_t lower_left = upper_left + 1;
        const uint32_t upper_right = upper_left + 2;
        const uint32_t lower_right = upper_left + 3;
        mesh.add_triangle(upper_left, lower_left, upper_right);
        mesh.add_triangle(upper_right, lower_left, lower_right);
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

}  // namespace

void paint_slider_compact(toolkit::Ui& ui, const Rect& rect, const toolkit::Response& response,
                          const CompactLook& look, const std::string& value_text) {
    const KitTheme theme = theme_for_ui(ui);
    const toolkit::Painter painter = ui.painter().with_clip_rect(rect);
    const bool active = is_active(response);
    const float left = rect.min.x + kSliderTrackInset;
    // These ends must match the track show_number_drag uses for input, or the thumb would drift
    // away from the pointer.
    const float right = rect.max.x - kSliderTrackInset - kCompactTextWidth;
    const float y = (rect.min.y + rect.max.y) / 2.0f;
    const auto x_at = [&](float t) { return left + t * (right - left); };

    painter.line_segment({left, y}, {right, y}, {3.0f, times(theme.text_muted, 0.28f)});
    const float value_x = x_at(look.value_position);
    // A signed fill runs from the middle of the track towards the value on either side: on a
    // 100-point track, position 0.25 fills from 50 back to 25.
    const float from = look.is_signed ? (left + right) / 2.0f : left;
    painter.line_segment({from, y}, {value_x, y}, {3.0f, look.colour});
    if (look.has_default) {
        const float x = x_at(look.default_position);
        // Painted before the thumb, which therefore covers the mark when the value sits at its
        // default.
        painter.line_segment({x, y - 5.0f}, {x, y + 5.0f}, {1.0f, theme.text_muted});
    }
    // The thumb is 6 wide and 15 high, or 18 when active. With the 3-point halo it reaches 24,
    // which still fits the 28-point height inside the clip.
    const Rect thumb = around(value_x, 3.0f, y, active ? 9.0f : 7.5f);
    if (active) painter.rect_filled(toolkit::expand_rect(thumb, 3.0f), CornerRadius::same(3), times(look.colour, 0.22f));
    // A one-point rim in the background colour parts the thumb from the line and the halo; it has
    // to go over the halo and under the thumb.
    painter.rect_filled(toolkit::expand_rect(thumb, 1.0f), CornerRadius::same(2), theme.background);
    painter.rect_filled(thumb, CornerRadius::same(2), active ? look.colour : theme.text);
    // Anchored at the rect's right edge, the text grows leftwards. It has the reserved 42 points
    // plus the 6-point inset before it reaches the track's end.
    paint_text(painter, {rect.max.x, y}, toolkit::Align2::right_center(), value_text,
               {kCompactValueTextSize, toolkit::monospace_family()}, active ? theme.accent_strong : theme.text);
}

void paint_slider_ruler(toolkit::Ui& ui, const Rect& rect, const RulerColours& colours, float position,
                        const toolkit::Response& response) {
    const float left = rect.min.x + kSliderTrackInset;
    const float right = rect.max.x - kSliderTrackInset;
    // Nothing is painted for a NaN or infinite position. The height test is written in the
    // negative so that a NaN height leaves here too.
    if (!std::isfinite(position) || right <= left || !(rect.height() > 0.0f)) return;
    const KitTheme theme = theme_for_ui(ui);
    const toolkit::Painter painter = ui.painter().with_clip_rect(rect);
    const float y = (rect.min.y + rect.max.y) / 2.0f;
    const auto x_at = [&](float t) { return left + t * (right - left); };
    const Color32 ink = theme.dark ? Color32::from_rgb(219, 218, 201) : kRulerDark;

    // Both counts divide by four, so the major ticks fall exactly on the quarters: every 5th of 20
    // or every 10th of 40. Another count must keep that property, and one below 4 would divide by
    // zero in the loop.
    const int n = rect.width() < kRulerNarrowWidth ? 20 : 40;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        float length = 0.0f;
        toolkit::Stroke stroke;
        // Majors are picked before odd and even are told apart, since with 20 divisions ticks 5
        // and 15 are odd. Their colour follows the ruler: a quarter along, it is a quarter of the
        // way from start to end.
        if (i % (n / 4) == 0) {
            length = 10.5f;
            stroke = {1.5f, mix_colours(colours.start, colours.end, t)};
        } else {
            const bool even = i % 2 == 0;
            length = even ? 8.0f : 6.1f;
            stroke = {1.0f, times(ink, even ? 0.51f : 0.29f)};
        }
        const float x = x_at(t);
        // Ticks start 3 points off the centre line, clearing the groove, whose 5-point stroke
        // reaches 2.5 to each side.
        painter.line_segment({x, y - 3.0f}, {x, y - length}, stroke);
        painter.line_segment({x, y + 3.0f}, {x, y + length}, stroke);
    }
    // A faint light line one point lower, painted first: it reaches 3.5 below the centre and the
    // groove only 2.5, so just a thin lower edge stays visible.
    painter.line_segment({left - 2.0f, y + 1.0f}, {right + 2.0f, y + 1.0f},
                         {5.0f, Color32::from_premultiplied(70, 70, 70, 70)});
    painter.line_segment({left - 2.0f, y}, {right + 2.0f, y}, {5.0f, kRulerDark});

    const float x = x_at(position);
    // The cap's position divides the groove into the start colour on its left and the end colour
    // on its right; at either end one of the two has no length.
    painter.line_segment({x, y}, {left, y}, {1.3f, times(colours.start, 0.68f)});
    painter.line_segment({x, y}, {right, y}, {1.3f, times(colours.end, 0.68f)});

    const bool active = is_active(response);
    const float half_height = active ? 12.0f : 11.0f;
    // Half the cap's width is 5.5, within the 6-point inset, so its face is not clipped at either
    // end of the ruler.
    const float e = x - 5.5f;
    const float f = x + 5.5f;
    const float top = y - half_height;
    const float bottom = y + half_height;
    painter.rect_filled({{e, top + 0.5f}, {f + 2.0f, bottom + 2.5f}}, CornerRadius::same(1),
                        Color32::from_premultiplied(0, 0, 0, 168));
    // Goes under the metal face, standing out 0.6 around it as a rim and showing through the
    // face's partly transparent lower side.
    painter.rect_filled(toolkit::expand_rect({{e, top}, {f, bottom}}, 0.6f), CornerRadius::same(1), kRulerDark);
    paint_metal_face(painter, e, f, top, bottom);
    // The slot is 3.6 wide and the index line over it 1.4, which leaves 1.1 of dark on each side,
    // so the line stands out from the bright metal.
    painter.rect_filled({{x - 1.8f, top}, {x + 1.8f, bottom}}, {}, kRulerDark);
    // At rest the index takes the ruler's colour at its own position, halfway between the two at
    // 0.5; white marks the active cap.
    painter.line_segment({x, top + 1.0f}, {x, bottom - 1.0f},
                         {1.4f, active ? Color32::from_rgb(255, 255, 255)
                                       : mix_colours(colours.start, colours.end, position)});
}

}  // namespace veltrane::ui_kit
