/*
 * Draws four blocks of artwork on one gallery page, each under its own heading. The page function
 * looks the theme up once per call and passes it, with a fixed top-left corner, to one helper per
 * block. The helpers keep no state and return nothing, so no block learns how tall another came
 * out, and the corners must leave room for the sizes used inside. The band and the sleeves are
 * looked up as a texture with a uv rectangle and are skipped when the lookup is empty.
 */
#include "tools/kit_gallery/images_page.h"

#include <string>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/images/image_atlas.h"
#include "ui_kit/images/program_artwork.h"
#include "ui_kit/shell/product_mark.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;

constexpr float kImagesMargin = 24.0f;
constexpr Vec2 kInkCell{400.0f, 50.0f};  // the cells' own 8 : 1
constexpr float kSleeve = 112.0f;
constexpr double kSleeveInset = 3.0;   // texels, as the stage plate draws them
constexpr double kSleeveTexels = 627.0;  // texels along a cell's side

// The mark at the sizes the heading and dialogs use, then stretched over a wide rectangle.
void draw_marks(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Product mark");
    float x = at.x;
    const float top = at.y + 26.0f;
    // The marks share their top edge, and the captions start 6 below the tallest one (134 against
    // 128). Each turn moves x by the side plus 24, so from 24 the marks start at 24, 64, 112, 168,
    // 240 and 328, which leaves 480 for the stretched one.
    for (const float side : {16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 128.0f}) {
        ui_kit::paint_product_mark(ctx, painter, Rect::from_min_size({x, top}, {side, side}));
        page_caption(painter, t, {x, top + 134.0f}, std::to_string(static_cast<int>(side)));
        x += side + 24.0f;
    }
    // The offset of 32 centres the height of 64 on the 128 mark: 32 + 64 + 32 = 128.
    ui_kit::paint_product_mark(ctx, painter, Rect::from_min_size({x, top + 32.0f}, {200.0f, 64.0f}));
    page_caption(painter, t, {x, top + 134.0f}, "200 × 64, stretched");
}

void draw_band(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Orbit band");
    float x = at.x;
    for (const float width : {600.0f, 300.0f}) {
        const Rect rect = Rect::from_min_size({x, at.y + 26.0f}, {width, 100.0f});
        // An empty result leaves out only the picture; the caption is still drawn and x still
        // advances.
        if (const auto sprite = ui_kit::card_sprite_uv(ctx, painter, rect)) {
            painter.image(sprite->texture, rect, sprite->uv, Color32::from_rgb(255, 255, 255));
        }
        page_caption(painter, t, {x, rect.max.y + 6.0f}, std::to_string(static_cast<int>(width)) + " × 100");
        x += width + kImagesMargin;
    }
}

void draw_ink(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Ink cells");
    for (uint64_t index = 0; index < 8; ++index) {
        // The division runs in integers before the cast, so the cells fill two columns of four
        // from top to bottom: index 5 lands in column 1, row 1. The 18 on the left makes room for
        // the index, drawn 16 left of its cell.
        const Vec2 min{at.x + 18.0f + static_cast<float>(index / 4) * (kInkCell.x + 40.0f),
                       at.y + 26.0f + static_cast<float>(index % 4) * (kInkCell.y + 12.0f)};
        page_caption(painter, t, {min.x - 16.0f, min.y + kInkCell.y * 0.5f - 7.0f}, std::to_string(index));
        ui_kit::paint_ink_strip_cell(ctx, painter, Rect::from_min_size(min, kInkCell), index, index == 7 ? 0.5 : 1.0);
    }
    page_caption(painter, t, {at.x + 18.0f + kInkCell.x + 40.0f, at.y + 26.0f + 4.0f * (kInkCell.y + 12.0f)},
            "Cell 7 at opacity 0.5");
}

void draw_sleeves(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Sleeves");
    for (uint64_t index = 0; index < 4; ++index) {
        const Rect rect = Rect::from_min_size({at.x + static_cast<float>(index % 2) * (kSleeve + 8.0f),
                                               at.y + 26.0f + static_cast<float>(index / 2) * (kSleeve + 8.0f)},
                                              {kSleeve, kSleeve});
        // The last argument is a density, 627 / 112 or about 5.6 texels per point, so it follows
        // kSleeve when the drawn size changes. Unlike the ink cells, the sleeves fill row by row.
        if (const auto cell = ui_kit::atlas_cell_uv(ui_kit::sleeves_atlas(), ctx, index, kSleeveInset,
                                                    kSleeveTexels / kSleeve)) {
            painter.image(cell->texture, rect, cell->uv, Color32::from_rgb(255, 255, 255));
        }
    }
}

}  // namespace

void draw_images_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    // The corners are set by hand from the blocks' heights: the mark captions start at y 184 and
    // the band heading at 212, the band captions at 344 and the last row at 376. The second ink
    // column ends at x 882, the sleeves start at 928.
    draw_marks(ctx, painter, t, {kImagesMargin, kImagesMargin});
    draw_band(ctx, painter, t, {kImagesMargin, 212.0f});
    draw_ink(ctx, painter, t, {kImagesMargin, 376.0f});
    draw_sleeves(ctx, painter, t, {kImagesMargin + 2.0f * (kInkCell.x + 40.0f) + 24.0f, 376.0f});
}

}  // namespace veltrane::tools
