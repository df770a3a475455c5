/*
 * Draws the icon set as numbered tables for checking by eye, in two forms: each icon at three
 * working sizes, or large over its design grid. Each form is split over two pages at id 115, and
 * the four page functions only choose the range and title. Both tables compute a cell from the
 * id's offset in the range, tint the cell of a given id, then paint the icon and its caption.
 * Colours come from the context's current style, so the pages follow its dark or light look.
 */
#include "tools/kit_gallery/icons_page.h"

#include <algorithm>
#include <string>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/text_painting.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::IconId;

// Left margin of the tables and the top of their title; the cells start 30 below that, at y = 50,
// to leave room for the legend.
constexpr float kIconsMargin = 20.0f;
constexpr Color32 kAccent = Color32::from_rgb(79, 93, 240);
// The ids whose geometry the icon set was given; every other drawn id is the kit's own design.
constexpr int kGivenIds[] = {0,   1,   2,   18,  30,  31,  32,  50,  51,  56,  70,  74,  75,  76,
                             98,  100, 101, 102, 131, 132, 133, 134, 135, 136, 139, 153, 154, 155,
                             176, 177, 178, 179, 182, 195, 196, 205, 213, 214, 215, 228, 229};

struct PageColours {
    Color32 icon;  // as strong as the text of an open menu
    Color32 text;
    Color32 faint;
};

PageColours colours(Context& ctx) {
    const auto& widgets = ctx.style()->visuals.widgets;
    const Color32 text = widgets.noninteractive.fg_stroke.color;
    return {widgets.open.fg_stroke.color, text, scale_colour(text, 0.2f)};
}

// A linear search, so kGivenIds need not stay sorted.
bool is_given(int id) {
    return std::find(std::begin(kGivenIds), std::end(kGivenIds), id) != std::end(kGivenIds);
}

// "12 ArrowDown" under the cell, made smaller when it would overrun the cell's width.
void caption(const Painter& painter, Vec2 left_bottom, float width, int id, Color32 colour) {
    constexpr float kSize = 9.5f;
    const std::string text = std::to_string(id) + " " + std::string(ui_kit::icon_name(IconId(id)));
    const float natural = ui_kit::measure_text(painter, text, {kSize, proportional_family()});
    // Only ever shrinks, taking text width as proportional to font size: a caption 100 wide in a
    // space of 80 is set at 9.5 * 80 / 100 = 7.6 points.
    const float size = natural > width ? kSize * width / natural : kSize;
    ui_kit::paint_text(painter, left_bottom, Align2::left_bottom(), text, {size, proportional_family()}, colour);
}

// The key beside the title explains the tint that both tables put behind ids for which is_given
// holds.
void legend(const Painter& painter, const PageColours& c, const char* title) {
    ui_kit::paint_text(painter, {kIconsMargin, kIconsMargin}, Align2::left_top(), title, {14.0f, proportional_family()}, c.icon);
    ui_kit::paint_text(painter, {kIconsMargin + 340.0f, kIconsMargin + 2.0f}, Align2::left_top(),
                       "tinted: geometry given · plain: designed here",
                       {11.0f, proportional_family()}, c.text);
}

// Ids first … last at 16, 24 and 32 points, twelve to a row.
void draw_id_table(Context& ctx, const Painter& painter, int first, int last, const char* title) {
    constexpr int kColumns = 12;
    constexpr float kCellW = 94.0f;
    constexpr float kCellH = 62.0f;
    constexpr float kSizes[] = {16.0f, 24.0f, 32.0f};
    const PageColours c = colours(ctx);
    legend(painter, c, title);
    for (int id = first; id <= last; ++id) {
        // Counted from the first id of the page, so the second page starts at the top left too: id
        // 130 has index 15, column 3, row 1, and its cell starts at (302, 112).
        const int index = id - first;
        const Vec2 at{kIconsMargin + static_cast<float>(index % kColumns) * kCellW,
                      kIconsMargin + 30.0f + static_cast<float>(index / kColumns) * kCellH};
        const Rect cell = Rect::from_min_size(at, {kCellW - 6.0f, kCellH - 6.0f});
        // The id is narrowed to eight bits, so ids must stay below 256.
        const IconId icon{static_cast<uint8_t>(id)};
        if (is_given(id)) painter.rect_filled(cell, CornerRadius::same(4), scale_colour(kAccent, 0.18f));
        float x = cell.min.x + 6.0f;
        for (const float size : kSizes) {
            // Subtracting the size lines up the bottoms of all three icons 36 below the cell's
            // top. Across, 6 + 16 + 5 + 24 + 5 + 32 comes to 88, exactly the cell's width, so
            // another size needs a wider cell.
            ui_kit::paint_icon(icon, painter, Rect::from_min_size({x, cell.min.y + 4.0f + 32.0f - size}, {size, size}),
                               c.icon);
            x += size + 5.0f;
        }
        caption(painter, {cell.min.x + 4.0f, cell.max.y - 3.0f}, cell.width() - 8.0f, id, c.text);
    }
}

// The 20-unit grid under a 64-point icon: every unit faint, every fifth unit and the square's edge stronger,
// and the live area of the strokes (1 … 19 units) as a dashed square.
void design_grid(const Painter& painter, const Rect& square, const PageColours& c) {
    const float unit = square.width() / 20.0f;
    for (int k = 0; k <= 20; ++k) {
        const Color32 line = k % 5 == 0 ? scale_colour(c.text, 0.45f) : c.faint;
        const float offset = static_cast<float>(k) * unit;
        painter.line_segment({square.min.x + offset, square.min.y}, {square.min.x + offset, square.max.y},
                             {0.5f, line});
        painter.line_segment({square.min.x, square.min.y + offset}, {square.max.x, square.min.y + offset},
                             {0.5f, line});
    }
    const Vec2 lo = square.min + Vec2{unit, unit};
    const Vec2 hi = square.max - Vec2{unit, unit};
    // The first corner is repeated at the end to close the outline.
    painter.dashed_line({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo}, {1.0f, scale_colour(kAccent, 0.6f)}, 3.0f, 3.0f);
}

// Ids first … last at 64 points over the grid, fourteen to a row.
void draw_design_table(Context& ctx, const Painter& painter, int first, int last, const char* title) {
    constexpr int kColumns = 14;
    constexpr float kSide = 64.0f;
    constexpr float kCellW = 82.0f;
    constexpr float kCellH = 88.0f;
    const PageColours c = colours(ctx);
    legend(painter, c, title);
    for (int id = first; id <= last; ++id) {
        const int index = id - first;
        const IconId icon{static_cast<uint8_t>(id)};
        const Vec2 at{kIconsMargin + static_cast<float>(index % kColumns) * kCellW,
                      kIconsMargin + 30.0f + static_cast<float>(index / kColumns) * kCellH};
        const Rect square = Rect::from_min_size(at, {kSide, kSide});
        if (is_given(id)) painter.rect_filled(square, {}, scale_colour(kAccent, 0.12f));
        // The order matters: tint, then grid, then icon, so that the icon's strokes lie over the
        // grid lines they are compared with.
        design_grid(painter, square, c);
        ui_kit::paint_icon(icon, painter, square, c.icon);
        // The caption's bottom is 16 below the square, 80 into a row of 88, which leaves 8 before
        // the next row.
        caption(painter, {at.x, square.max.y + 16.0f}, kCellW - 6.0f, id, c.text);
    }
}

}  // namespace

void draw_icons_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    draw_id_table(ctx, painter, 0, 114, "Icons 0–114 at 16, 24 and 32 points");
}

void draw_icons_page_2(Context& ctx, const Painter& painter, const GalleryResources&) {
    // The end of the range follows kIconCount but the title is a literal, so a change in the count
    // means editing the titles of both second pages.
    draw_id_table(ctx, painter, 115, ui_kit::kIconCount - 1, "Icons 115–229 at 16, 24 and 32 points");
}

void draw_icon_designs_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    // These 115 icons take nine rows of 88 from y = 50, down to 842, so this page needs a window
    // taller than the default 760.
    draw_design_table(ctx, painter, 0, 114, "Icons 0–114 at 64 points on the 20-unit grid");
}

void draw_icon_designs_page_2(Context& ctx, const Painter& painter, const GalleryResources&) {
    draw_design_table(ctx, painter, 115, ui_kit::kIconCount - 1, "Icons 115–229 at 64 points on the 20-unit grid");
}

}  // namespace veltrane::tools
