// Family 2: layout: grids, panels, splits, columns and rows, lists, board, table, layers, zoom, crosshair,
// pins, application window.

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

// Three sheets seen from above: the top one whole, the two below as their front edges, 3.8 units apart so
// the gaps stay open at 16 points.
constexpr P kLayersTop[] = {{10, 3}, {17.2f, 6.4f}, {10, 9.8f}, {2.8f, 6.4f}};
constexpr P kLayersMiddle[] = {{2.8f, 10.2f}, {10, 13.6f}, {17.2f, 10.2f}};
constexpr P kLayersBottom[] = {{2.8f, 14}, {10, 17.4f}, {17.2f, 14}};

void grid(const IconPen& pen) {
    icon_rect_stroke(pen, 3, 3, 9, 9, 1.2f);
    icon_rect_stroke(pen, 11, 3, 17, 9, 1.2f);
    icon_rect_stroke(pen, 3, 11, 9, 17, 1.2f);
    icon_rect_stroke(pen, 11, 11, 17, 17, 1.2f);
}

// A window with a side panel: the divider at `divider_x`, two short marks in the panel from x0 to x1.
void side_panel(const IconPen& pen, float divider_x, float x0, float x1) {
    icon_rect_stroke(pen, 2.4f, 3.2f, 17.6f, 16.8f);
    icon_line(pen, divider_x, 3.2f, divider_x, 16.8f);
    icon_line(pen, x0, 7, x1, 7);
    icon_line(pen, x0, 9.8f, x1, 9.8f);
}

void layers(const IconPen& pen) {
    icon_closed_outline(pen, kLayersTop);
    icon_polyline(pen, kLayersMiddle);
    icon_polyline(pen, kLayersBottom);
}

}  // namespace

bool try_paint_icons_2(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Grid: grid(pen); return true;
        case IconId::PanelLeft: side_panel(pen, 7.4f, 4.4f, 5.6f); return true;
        case IconId::PanelRight: side_panel(pen, 12.6f, 14.4f, 15.6f); return true;
        case IconId::Layers: layers(pen); return true;
        default: return icon_in_range(icon, IconId::Grid, IconId::AppWindow);
    }
}

}  // namespace veltrane::ui_kit
