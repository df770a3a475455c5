// Family 4: editing: plus, minus, close, undo and redo, copy, trash, pencil, scissors, eraser, wand, die,
// compare panels, filter, sorting, rotation, text alignment, text, palette, drop.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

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
// The compare icons: chevrons in each half of a split frame, pointing apart (split) or together (collapse).
constexpr P kCompareOutward[] = {{7.6f, 7.9f}, {5.6f, 10}, {7.6f, 12.1f}};
constexpr auto kCompareOutwardRight = map_points(kCompareOutward, mirror_x);
constexpr P kCompareInward[] = {{5.6f, 7.9f}, {7.6f, 10}, {5.6f, 12.1f}};
constexpr auto kCompareInwardRight = map_points(kCompareInward, mirror_x);
constexpr P kUpHead[] = {{3.4f, 6.4f}, {6.6f, 3.2f}, {9.8f, 6.4f}};
constexpr auto kDownHead = map_points(kUpHead, turn_half);
constexpr P kTextTop[] = {{4, 6.6f}, {4, 3.6f}, {16, 3.6f}, {16, 6.6f}};
// The drop's tip and where its sides meet the round bottom: tangents from (10, 2.6) to the circle of
// radius 5 about (10, 12.2), at −π/2 ± acos(5 / 9.6).
constexpr P kDropTip{10, 2.6f};
constexpr P kDropCentre{10, 12.2f};
constexpr float kDropRadius = 5;
constexpr float kDropStart = -0.5478f;
constexpr float kDropSweep = 4.2372f;  // 2π − 2 acos(5 / 9.6)
constexpr int kDropSegments = 16;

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

void copy_plus(const IconPen& pen) {
    copy(pen);
    icon_line(pen, 12.2f, 10.3f, 12.2f, 14.1f);
    icon_line(pen, 10.3f, 12.2f, 14.1f, 12.2f);
}

// Two handles and two blades; the lower blade passes behind the upper one, cut 2.4 units either side of
// where they cross.
void scissors(const IconPen& pen) {
    icon_ring(pen, 5.4f, 5.6f, 2.6f);
    icon_ring(pen, 5.4f, 14.4f, 2.6f);
    icon_line(pen, 7.5f, 12.9f, 16.8f, 4.2f);
    icon_line(pen, 7.5f, 7.1f, 8.85f, 8.36f);
    icon_line(pen, 12.35f, 11.64f, 16.8f, 15.8f);
}

// A plain stick and a spark of one cross and two dots: few strokes, so it reads at 16 points.
void wand(const IconPen& pen) {
    icon_line(pen, 3.6f, 16.4f, 11.4f, 8.6f);
    icon_line(pen, 14.6f, 3, 14.6f, 7.8f);
    icon_line(pen, 12.2f, 5.4f, 17, 5.4f);
    icon_dot(pen, 16.2f, 10.8f, 0.9f);
    icon_dot(pen, 9, 3.8f, 0.9f);
}

// The five side of a die.
void dice(const IconPen& pen) {
    icon_rect_stroke(pen, 3, 3, 17, 17, 2.6f);
    for (const P pip : {P{6.8f, 6.8f}, P{13.2f, 6.8f}, P{10, 10}, P{6.8f, 13.2f}, P{13.2f, 13.2f}})
        icon_dot(pen, pip.x, pip.y, 1.1f);
}

template <size_t N>
void compare(const IconPen& pen, const P (&left)[N], const std::array<P, N>& right) {
    icon_rect_stroke(pen, 2.4f, 4, 17.6f, 16);
    icon_line(pen, 10, 2.4f, 10, 17.6f);
    icon_polyline(pen, left);
    icon_polyline(pen, right);
}

// The side panel's frame with a plus or a minus in the main area.
void panel_sign(const IconPen& pen, bool plus) {
    icon_rect_stroke(pen, 2.4f, 3.2f, 17.6f, 16.8f);
    icon_line(pen, 7.4f, 3.9f, 7.4f, 16.1f);
    icon_line(pen, 10.2f, 10, 14.2f, 10);
    if (plus) icon_line(pen, 12.2f, 8, 12.2f, 12);
}

void arrows_up_down(const IconPen& pen) {
    icon_line(pen, 6.6f, 3.2f, 6.6f, 16.8f);
    icon_polyline(pen, kUpHead);
    icon_line(pen, 13.4f, 3.2f, 13.4f, 16.8f);
    icon_polyline(pen, kDownHead);
}

// Four lines of text, the second and fourth shorter, from short_start to short_end.
void text_lines(const IconPen& pen, float short_start, float short_end) {
    icon_line(pen, 3, 4.6f, 17, 4.6f);
    icon_line(pen, short_start, 8.2f, short_end, 8.2f);
    icon_line(pen, 3, 11.8f, 17, 11.8f);
    icon_line(pen, short_start, 15.4f, short_end, 15.4f);
}

void text(const IconPen& pen) {
    icon_polyline(pen, kTextTop);
    icon_line(pen, 10, 3.6f, 10, 16.4f);
    icon_line(pen, 7.4f, 16.4f, 12.6f, 16.4f);
}

void droplet(const IconPen& pen) {
    IconPoints points;
    points.push(kDropTip);
    icon_circle_points(points, kDropCentre, kDropRadius, kDropStart, kDropSweep / kDropSegments, 0, kDropSegments);
    icon_closed_outline(pen, points, 1);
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
        case IconId::CopyPlus: copy_plus(pen); return true;
        case IconId::Trash: trash(pen); return true;
        case IconId::Pencil: pencil(pen); return true;
        case IconId::Scissors: scissors(pen); return true;
        case IconId::Eraser: eraser(pen); return true;
        case IconId::Wand: wand(pen); return true;
        case IconId::Dice: dice(pen); return true;
        case IconId::CompareSplit: compare(pen, kCompareOutward, kCompareOutwardRight); return true;
        case IconId::CompareCollapse: compare(pen, kCompareInward, kCompareInwardRight); return true;
        case IconId::PanelPlus: panel_sign(pen, true); return true;
        case IconId::PanelMinus: panel_sign(pen, false); return true;
        case IconId::Filter: icon_closed_outline(pen, kFilter, 0.9f); return true;
        case IconId::ArrowsUpDown: arrows_up_down(pen); return true;
        case IconId::RotateClockwise: rotate_clockwise(pen); return true;
        case IconId::AlignLeft: text_lines(pen, 3, 12); return true;
        case IconId::AlignCenter: text_lines(pen, 5.6f, 14.4f); return true;
        case IconId::AlignRight: text_lines(pen, 8, 17); return true;
        case IconId::Text: text(pen); return true;
        case IconId::Palette: palette(pen); return true;
        case IconId::Droplet: droplet(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
