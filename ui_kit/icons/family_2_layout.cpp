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

// The pushpin: a cap narrowing to the shaft's collar, which flares out to the base, and the needle below.
constexpr P kPin[] = {{7.2f, 3}, {12.8f, 3}, {12.2f, 8.6f}, {15.2f, 12.6f}, {4.8f, 12.6f}, {7.8f, 8.6f}};
constexpr float kPinRadius = 0.6f;
// PinOff: the pin's outline cut where the slash crosses, 2.2 units either side of it.
constexpr P kPinOffUpper[] = {{7.33f, 4.23f}, {7.2f, 3}, {12.8f, 3}, {12.2f, 8.6f}, {13.68f, 10.57f}};
constexpr P kPinOffLower[] = {{9.49f, 12.6f}, {4.8f, 12.6f}, {6.81f, 9.92f}};
// ListTree: the stem hangs from the top row and branches to the two rows below.
constexpr P kTreeStem[] = {{5, 4.6f}, {5, 15.4f}, {8.6f, 15.4f}};

void grid(const IconPen& pen) {
    icon_rect_stroke(pen, 3, 3, 9, 9, 1.2f);
    icon_rect_stroke(pen, 11, 3, 17, 9, 1.2f);
    icon_rect_stroke(pen, 3, 11, 9, 17, 1.2f);
    icon_rect_stroke(pen, 11, 11, 17, 17, 1.2f);
}

// A window with a panel along one edge: the divider from a to b, two short marks in the panel.
struct PanelDesign {
    P divider_a, divider_b;
    P mark_a[2], mark_b[2];
};

// The window frame every panel and split icon shares. Lines across it end on the middle of its stroke.
void window_frame(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 3.2f, 17.6f, 16.8f);
}

void panel(const IconPen& pen, const PanelDesign& d) {
    window_frame(pen);
    icon_line(pen, d.divider_a.x, d.divider_a.y, d.divider_b.x, d.divider_b.y);
    for (int i = 0; i < 2; ++i) icon_line(pen, d.mark_a[i].x, d.mark_a[i].y, d.mark_b[i].x, d.mark_b[i].y);
}

constexpr PanelDesign kPanelLeft{{7.4f, 3.2f}, {7.4f, 16.8f}, {{4.4f, 7}, {4.4f, 9.8f}}, {{5.6f, 7}, {5.6f, 9.8f}}};
constexpr PanelDesign kPanelRight{
    {12.6f, 3.2f}, {12.6f, 16.8f}, {{14.4f, 7}, {14.4f, 9.8f}}, {{15.6f, 7}, {15.6f, 9.8f}}};
constexpr PanelDesign kPanelTop{{3.1f, 8}, {16.9f, 8}, {{5.2f, 5.6f}, {8, 5.6f}}, {{6.4f, 5.6f}, {9.2f, 5.6f}}};
constexpr PanelDesign kPanelBottom{
    {3.1f, 12}, {16.9f, 12}, {{5.2f, 14.4f}, {8, 14.4f}}, {{6.4f, 14.4f}, {9.2f, 14.4f}}};

void split(const IconPen& pen, bool columns) {
    window_frame(pen);
    if (columns) icon_line(pen, 10, 3.9f, 10, 16.1f);
    else icon_line(pen, 3.1f, 10, 16.9f, 10);
}

// Two separate tiles, rounded as the grid's.
void tiles(const IconPen& pen, bool columns) {
    if (columns) {
        icon_rect_stroke(pen, 3, 3, 8.8f, 17, 1.2f);
        icon_rect_stroke(pen, 11.2f, 3, 17, 17, 1.2f);
    } else {
        icon_rect_stroke(pen, 3, 3, 17, 8.8f, 1.2f);
        icon_rect_stroke(pen, 3, 11.2f, 17, 17, 1.2f);
    }
}

void list(const IconPen& pen) {
    for (const float y : {5.0f, 10.0f, 15.0f}) {
        icon_dot(pen, 4, y, 1);
        icon_line(pen, 7.4f, y, 16.6f, y);
    }
}

void list_tree(const IconPen& pen) {
    icon_line(pen, 3.2f, 4.6f, 16.6f, 4.6f);
    icon_polyline(pen, kTreeStem, 1.6f);
    icon_line(pen, 5, 10, 8.6f, 10);
    icon_line(pen, 11.4f, 10, 16.6f, 10);
    icon_line(pen, 11.4f, 15.4f, 16.6f, 15.4f);
}

// A board of three columns of cards hanging from the top.
void kanban(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 2.6f, 17.4f, 17.4f);
    icon_line(pen, 6.4f, 6.2f, 6.4f, 13.8f);
    icon_line(pen, 10, 6.2f, 10, 10.2f);
    icon_line(pen, 13.6f, 6.2f, 13.6f, 11.8f);
}

void table(const IconPen& pen) {
    window_frame(pen);
    icon_line(pen, 3.1f, 7.8f, 16.9f, 7.8f);
    icon_line(pen, 3.1f, 12.3f, 16.9f, 12.3f);
    icon_line(pen, 8.2f, 7.8f, 8.2f, 16.1f);
}

// Search's lens and handle with a plus or a minus inside.
void zoom(const IconPen& pen, bool in) {
    icon_ring(pen, 8.6f, 8.6f, 5.1f);
    icon_line(pen, 12.3f, 12.3f, 17, 17);
    icon_line(pen, 6.4f, 8.6f, 10.8f, 8.6f);
    if (in) icon_line(pen, 8.6f, 6.4f, 8.6f, 10.8f);
}

void crosshair(const IconPen& pen) {
    icon_ring(pen, 10, 10, 6.4f);
    icon_line(pen, 10, 2.4f, 10, 6);
    icon_line(pen, 10, 14, 10, 17.6f);
    icon_line(pen, 2.4f, 10, 6, 10);
    icon_line(pen, 14, 10, 17.6f, 10);
}

void pin(const IconPen& pen) {
    icon_closed_outline(pen, kPin, kPinRadius);
    icon_line(pen, 10, 12.6f, 10, 17.4f);
}

void pin_off(const IconPen& pen) {
    icon_polyline(pen, kPinOffUpper, kPinRadius);
    icon_polyline(pen, kPinOffLower, kPinRadius);
    icon_line(pen, 10, 13.6f, 10, 17.4f);
    icon_line(pen, 3.4f, 3.4f, 16.6f, 16.6f);
}

// The application window: a title bar with two dots.
void app_window(const IconPen& pen) {
    window_frame(pen);
    icon_line(pen, 3.1f, 7.6f, 16.9f, 7.6f);
    icon_dot(pen, 5.3f, 5.5f, 0.8f);
    icon_dot(pen, 7.7f, 5.5f, 0.8f);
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
        case IconId::PanelLeft: panel(pen, kPanelLeft); return true;
        case IconId::PanelRight: panel(pen, kPanelRight); return true;
        case IconId::PanelTop: panel(pen, kPanelTop); return true;
        case IconId::PanelBottom: panel(pen, kPanelBottom); return true;
        case IconId::SplitColumns: split(pen, true); return true;
        case IconId::SplitRows: split(pen, false); return true;
        case IconId::Columns: tiles(pen, true); return true;
        case IconId::Rows: tiles(pen, false); return true;
        case IconId::List: list(pen); return true;
        case IconId::ListTree: list_tree(pen); return true;
        case IconId::Kanban: kanban(pen); return true;
        case IconId::Table: table(pen); return true;
        case IconId::Layers: layers(pen); return true;
        case IconId::ZoomIn: zoom(pen, true); return true;
        case IconId::ZoomOut: zoom(pen, false); return true;
        case IconId::Crosshair: crosshair(pen); return true;
        case IconId::Pin: pin(pen); return true;
        case IconId::PinOff: pin_off(pen); return true;
        case IconId::AppWindow: app_window(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
