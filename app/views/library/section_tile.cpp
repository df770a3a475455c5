/*
 * Paints the heading of a library section and derives its colour from the title. The header
 * function formats the row count for the view's language, asks for the style that belongs to the
 * title and hands both to the painter. The style number selects the emblem's colour, the tint of
 * the background and the artwork cell, and it is reduced modulo 8 wherever it is used as an index.
 */
#include "app/views/library/section_tile.h"

#include <array>

#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/text_line.h"
#include "core/mixbus/factory_presets.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/images/image_atlas.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;

constexpr std::array<Color32, 8> kStyleColours = {rgb(0x54CEC4), rgb(0xAE90E5), rgb(0xFFAB54), rgb(0x3DACE1),
                                                  rgb(0xE5889D), rgb(0x55B9A0), rgb(0xF8CD8D), rgb(0xB399D1)};
// The same number as genre 3 plus 1, so this section shares its colour with that genre.
constexpr uint64_t kMyPresetsStyle = 4;

}  // namespace

// Genre styles run past the table, so they wrap: style 8 gives colour 0 and style 12 gives colour
// 4.
Color32 section_tile_colour(uint64_t style) { return kStyleColours[style % kStyleColours.size()]; }

// Works by comparing translated text, so the title must be in the language passed here. A title
// that matches nothing is treated as the user's own section.
uint64_t section_tile_style(ui_kit::LanguageCode language, std::string_view title) {
    if (title == translate_app_text(language, "Suggested")) return 0;
    for (uint8_t g = 0; g < kFactoryStyleCount; ++g) {
        if (title == genre_name(language, static_cast<Genre>(g))) return g + 1u;
    }
    return kMyPresetsStyle;
}

void show_section_header(toolkit::Ui& ui, const StudioView& view, const std::string& title, uint64_t count) {
    paint_section_tile(ui, title, format_decimal(view.language, static_cast<float>(count), 0),
                       section_tile_style(view.language, title));
}

void paint_section_tile(toolkit::Ui& ui, const std::string& title, const std::string& count, uint64_t style) {
    // The space is claimed before the visibility test, so a tile scrolled out of view still takes
    // its 30 points and the rows below keep their places.
    const toolkit::Response response = ui.allocate_exact_size({ui.available_size().x, 30.0f}, toolkit::Sense::hover());
    const Rect r = response.rect;
    if (!ui.is_visible() || !toolkit::rects_intersect(r, ui.clip_rect())) return;
    const toolkit::Painter painter = ui.painter();
    const uint64_t k = style % kStyleColours.size();
    const Color32 c = kStyleColours[k];
    painter.rect_filled(r, {}, ui_kit::mix_colours(rgb(0x191B22), c, 0.13f));

    // The same widths at which a library card changes its strip from 33 to 50 points, so artwork
    // and strips line up in one column.
    const float s = r.width() < 211.0f ? 33.0f : 50.0f;
    const Rect art{r.min, {r.min.x + s, r.max.y}};
    ui_kit::paint_ink_strip_cell(ui.ctx(), painter, art, k, 0.9);
    const toolkit::Vec2 centre = toolkit::rect_center(art);
    painter.circle_filled(centre, 11.0f, rgb(0x0B0B12));
    for (const float radius : {7.0f, 8.6f, 10.0f}) painter.circle_stroke(centre, radius, {0.7f, rgb(0x4E4A50)});
    painter.circle_filled(centre, 5.0f, c);
    painter.circle_filled(centre, 1.5f, rgb(0x111319));

    const bool dark = ui_kit::theme_for_ui(ui).dark;
    const Color32 text = dark ? rgb(0xF3F2EE) : rgb(0x1B1C22);
    const Color32 muted = dark ? rgb(0xB2B3C1) : rgb(0x4A4B56);
    // The title stops 39 points before the right edge. The count ends 14 points before it, which
    // leaves 25 points for its digits.
    layout_text_line(painter, {{r.min.x + s + 8.0f, r.min.y}, {r.max.x - 39.0f, r.max.y}}, toolkit::Align2::left_center(),
                     title, 11.5f, text);
    painter.text({r.max.x - 14.0f, (r.min.y + r.max.y) * 0.5f}, toolkit::Align2::right_center(), count,
                 {11.0f, toolkit::proportional_family()}, ui_kit::lerp_colour(muted, text, 0.4f));
}

}  // namespace veltrane
