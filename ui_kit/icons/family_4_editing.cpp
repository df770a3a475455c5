// Family 4: editing: plus, minus, close, undo and redo, copy, trash, pencil, scissors, eraser, wand, die,
// compare panels, filter, sorting, rotation, text alignment, text, palette, drop.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

// Undo and redo mirror each other: a chevron head on a line that turns back in a half circle.
constexpr P kUndoHead[] = {{7.6f, 4.4f}, {3.6f, 8.4f}, {7.6f, 12.4f}};
constexpr P kRedoHead[] = {{12.4f, 4.4f}, {16.4f, 8.4f}, {12.4f, 12.4f}};
constexpr P kCopyBackSheet[] = {{4.6f, 12.8f}, {2.8f, 12.8f}, {2.8f, 2.8f}, {12.8f, 2.8f}, {12.8f, 4.6f}};
constexpr P kTrashBody[] = {{4.9f, 5.6f}, {4.9f, 17}, {15.1f, 17}, {15.1f, 5.6f}};
constexpr P kTrashHandle[] = {{7.4f, 5}, {7.4f, 3.2f}, {12.6f, 3.2f}, {12.6f, 5}};
constexpr P kPencil[] = {{3.2f, 16.8f}, {4.2f, 12.6f}, {13.4f, 3.4f}, {16.6f, 6.6f}, {7.4f, 15.8f}};
constexpr P kEraser[] = {{2.8f, 11.4f}, {9.6f, 4.6f}, {15.4f, 10.4f}, {8.6f, 17.2f}};
constexpr P kFilter[] = {{2.8f, 3.6f}, {17.2f, 3.6f}, {11.6f, 10.4f}, {11.6f, 16.4f}, {8.4f, 14.8f}, {8.4f, 10.4f}};
// Its corner lies on the circle where the arc ends, pointing the way it turns.
constexpr P kRotateHead[] = {{16, 2.6f}, {16, 6.8f}, {11.8f, 6.8f}};

void plus(const IconPen& pen) {
    icon_line(pen, 10, 4, 10, 16);
    icon_line(pen, 4, 10, 16, 10);
}

void close(const IconPen& pen) {
    icon_line(pen, 5, 5, 15, 15);
    icon_line(pen, 15, 5, 5, 15);
}

void undo(const IconPen& pen) {
    icon_polyline(pen, kUndoHead);
    icon_line(pen, 3.6f, 8.4f, 12, 8.4f);
    icon_arc(pen, 12, 12.4f, 4, -kPi / 2.0f, kPi / 2.0f, 12);
    icon_line(pen, 12, 16.4f, 8.8f, 16.4f);
}

void redo(const IconPen& pen) {
    icon_polyline(pen, kRedoHead);
    icon_line(pen, 16.4f, 8.4f, 8, 8.4f);
    icon_arc(pen, 8, 12.4f, 4, -kPi / 2.0f, -3.0f * kPi / 2.0f, 12);
    icon_line(pen, 8, 16.4f, 11.2f, 16.4f);
}

void copy(const IconPen& pen) {
    icon_rect_stroke(pen, 7.2f, 7.2f, 17.2f, 17.2f);
    icon_polyline(pen, kCopyBackSheet, 1.6f);
}

void trash(const IconPen& pen) {
    icon_line(pen, 3, 5.2f, 17, 5.2f);
    icon_polyline(pen, kTrashBody, 1.4f);
    icon_polyline(pen, kTrashHandle, 0.8f);
    icon_line(pen, 8.4f, 8.8f, 8.4f, 13.8f);
    icon_line(pen, 11.6f, 8.8f, 11.6f, 13.8f);
}

void pencil(const IconPen& pen) {
    icon_closed_outline(pen, kPencil, 0.9f);
    icon_line(pen, 11.35f, 5.45f, 14.55f, 8.65f);
}

void eraser(const IconPen& pen) {
    icon_closed_outline(pen, kEraser, 1);
    icon_line(pen, 5.9f, 8.3f, 11.7f, 14.1f);
    icon_line(pen, 8.6f, 17.2f, 17.2f, 17.2f);
}

void rotate_clockwise(const IconPen& pen) {
    icon_arc(pen, 10, 10, 6.8f, 0, 5.78f, 20);
    icon_polyline(pen, kRotateHead);
}

void palette(const IconPen& pen) {
    IconPoints points;
    icon_circle_points(points, {10, 10}, 7.2f, kPi / 2.0f, (3.0f * kPi / 2.0f) / 20.0f, 0, 20);
    icon_circle_points(points, {15, 10}, 2.2f, 0, (kPi / 2.0f) / 7.0f, 1, 7);
    icon_circle_points(points, {13.4f, 13.8f}, 1.6f, -kPi / 2.0f, -(kPi / 2.0f) / 7.0f, 0, 7);
    icon_circle_points(points, {10, 15.4f}, 1.8f, 0, (kPi / 2.0f) / 7.0f, 0, 6);
    icon_closed_outline(pen, points, 0.15f);
    icon_dot(pen, 6.4f, 10.6f, 1.05f);
    icon_dot(pen, 7.4f, 6.8f, 1.05f);
    icon_dot(pen, 11.2f, 5.8f, 1.05f);
    icon_dot(pen, 14, 8.2f, 1.05f);
}

}  // namespace

bool try_paint_icons_4(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Plus: plus(pen); return true;
        case IconId::Minus: icon_line(pen, 4, 10, 16, 10); return true;
        case IconId::Close: close(pen); return true;
        case IconId::Undo: undo(pen); return true;
        case IconId::Redo: redo(pen); return true;
        case IconId::Copy: copy(pen); return true;
        case IconId::Trash: trash(pen); return true;
        case IconId::Pencil: pencil(pen); return true;
        case IconId::Eraser: eraser(pen); return true;
        case IconId::Filter: icon_closed_outline(pen, kFilter, 0.9f); return true;
        case IconId::RotateClockwise: rotate_clockwise(pen); return true;
        case IconId::Palette: palette(pen); return true;
        default: return icon_in_range(icon, IconId::Plus, IconId::Droplet);
    }
}

}  // namespace veltrane::ui_kit
