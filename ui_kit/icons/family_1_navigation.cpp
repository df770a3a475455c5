// Family 1: home, search, chevrons and arrows, overflow dots, move and grip handles, window sizing, sign in
// and out, compass. Chevrons and arrows are one table each, mirrored or turned about the grid's centre.

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kHomeRoof[] = {{3, 9.2f}, {10, 3}, {17, 9.2f}};
constexpr P kHomeWalls[] = {{5, 8},      {5, 16.8f},     {8.6f, 16.8f}, {8.6f, 12},
                            {11.4f, 12}, {11.4f, 16.8f}, {15, 16.8f},   {15, 8}};
constexpr P kChevronLeft[] = {{12.2f, 5}, {7.2f, 10}, {12.2f, 15}};
constexpr auto kChevronRight = map_points(kChevronLeft, mirror_x);
constexpr auto kChevronUp = map_points(kChevronLeft, turn_quarter);
constexpr auto kChevronDown = map_points(kChevronLeft, turn_three_quarters);
// The double chevron is the chevron twice, 4.4 units apart.
constexpr auto kChevronsLeftNear = shifted(kChevronLeft, {-2.2f, 0});
constexpr auto kChevronsLeftFar = shifted(kChevronLeft, {2.2f, 0});
// Up and down: smaller chevrons at the same angle, apart about the centre.
constexpr P kChevronsUp[] = {{6.4f, 7.6f}, {10, 4}, {13.6f, 7.6f}};
constexpr auto kChevronsDown = map_points(kChevronsUp, mirror_y);

// The arrow's head opens at the chevrons' angle, its legs as long.
constexpr P kArrowRightShaft[] = {{4, 10}, {16, 10}};
constexpr P kArrowRightHead[] = {{11, 5}, {16, 10}, {11, 15}};
// ArrowRight turned an eighth counter-clockwise, the head's corner at the shaft's end.
constexpr P kArrowUpRightShaft[] = {{5.76f, 14.24f}, {14.24f, 5.76f}};
constexpr P kArrowUpRightHead[] = {{7.17f, 5.76f}, {14.24f, 5.76f}, {14.24f, 12.83f}};

constexpr P kCornerDownRight[] = {{4.2f, 3.4f}, {4.2f, 12.6f}, {16.4f, 12.6f}};
constexpr P kCornerDownRightHead[] = {{12.2f, 8.4f}, {16.4f, 12.6f}, {12.2f, 16.8f}};
constexpr float kNavCornerRadius = 3.4f;

constexpr P kExternalBox[] = {{15.8f, 11.6f}, {15.8f, 16.8f}, {3.2f, 16.8f}, {3.2f, 4.2f}, {8.4f, 4.2f}};
constexpr P kExternalHead[] = {{11.8f, 3.2f}, {16.8f, 3.2f}, {16.8f, 8.2f}};

// Move: a cross with a small head at each end; the head pointing up, turned for the others.
constexpr P kMoveHeadUp[] = {{7.6f, 5}, {10, 2.6f}, {12.4f, 5}};
constexpr auto kMoveHeadRight = map_points(kMoveHeadUp, turn_quarter);
constexpr auto kMoveHeadDown = map_points(kMoveHeadUp, turn_half);
constexpr auto kMoveHeadLeft = map_points(kMoveHeadUp, turn_three_quarters);

// Window sizing, drawn in the top-left quarter and turned for the others: Expand points out of the corner,
// Shrink into it; Fullscreen and Restore are the same corners without the diagonal.
constexpr P kExpandCorner[] = {{3.2f, 8.2f}, {3.2f, 3.2f}, {8.2f, 3.2f}};
constexpr P kShrinkCorner[] = {{8.4f, 3.6f}, {8.4f, 8.4f}, {3.6f, 8.4f}};
constexpr P kFullscreenCorner[] = {{3, 7.6f}, {3, 3}, {7.6f, 3}};
constexpr P kRestoreCorner[] = {{7.4f, 3}, {7.4f, 7.4f}, {3, 7.4f}};
constexpr float kWindowCornerRadius = 1.4f;

// Sign in and out: a door frame open on one side with an arrow through it.
constexpr P kLogInDoor[] = {{12, 3}, {16.8f, 3}, {16.8f, 17}, {12, 17}};
constexpr P kLogInHead[] = {{8, 6}, {12, 10}, {8, 14}};
constexpr auto kLogOutDoor = map_points(kLogInDoor, mirror_x);
constexpr P kLogOutHead[] = {{13.2f, 6}, {17.2f, 10}, {13.2f, 14}};
constexpr float kDoorRadius = 1.6f;

constexpr P kCompassNeedle[] = {{13, 7}, {11.3f, 11.3f}, {7, 13}, {8.7f, 8.7f}};

void home(const IconPen& pen) {
    icon_polyline(pen, kHomeRoof);
    icon_polyline(pen, kHomeWalls);
}

void search(const IconPen& pen) {
    icon_ring(pen, 8.6f, 8.6f, 5.1f);
    icon_line(pen, 12.3f, 12.3f, 17, 17);
}

void chevrons(const IconPen& pen, bool right) {
    if (right) {
        icon_polyline(pen, map_points(kChevronsLeftNear, mirror_x));
        icon_polyline(pen, map_points(kChevronsLeftFar, mirror_x));
    } else {
        icon_polyline(pen, kChevronsLeftNear);
        icon_polyline(pen, kChevronsLeftFar);
    }
}

void chevrons_up_down(const IconPen& pen) {
    icon_polyline(pen, kChevronsUp);
    icon_polyline(pen, kChevronsDown);
}

// ArrowRight mapped through `map`: ArrowLeft, ArrowUp and ArrowDown are the same table.
template <class Map>
void arrow(const IconPen& pen, Map map) {
    const auto shaft = map_points(kArrowRightShaft, map);
    icon_line(pen, shaft[0].x, shaft[0].y, shaft[1].x, shaft[1].y);
    icon_polyline(pen, map_points(kArrowRightHead, map));
}

template <class Map>
void arrow_diagonal(const IconPen& pen, Map map) {
    const auto shaft = map_points(kArrowUpRightShaft, map);
    icon_line(pen, shaft[0].x, shaft[0].y, shaft[1].x, shaft[1].y);
    icon_polyline(pen, map_points(kArrowUpRightHead, map));
}

template <class Map>
void corner_arrow(const IconPen& pen, Map map) {
    icon_polyline(pen, map_points(kCornerDownRight, map), kNavCornerRadius);
    icon_polyline(pen, map_points(kCornerDownRightHead, map));
}

void external_link(const IconPen& pen) {
    icon_polyline(pen, kExternalBox, kDoorRadius);
    icon_polyline(pen, kExternalHead);
    icon_line(pen, 9.2f, 10.8f, 16.4f, 3.6f);
}

void dots(const IconPen& pen, const P (&centres)[3]) {
    for (const P c : centres) icon_dot(pen, c.x, c.y, 1.25f);
}

void move(const IconPen& pen) {
    icon_line(pen, 10, 2.8f, 10, 17.2f);
    icon_line(pen, 2.8f, 10, 17.2f, 10);
    icon_polyline(pen, kMoveHeadUp);
    icon_polyline(pen, kMoveHeadRight);
    icon_polyline(pen, kMoveHeadDown);
    icon_polyline(pen, kMoveHeadLeft);
}

void grip(const IconPen& pen, bool vertical) {
    for (const float a : {7.5f, 12.5f}) {
        for (const float b : {5.0f, 10.0f, 15.0f}) {
            if (vertical) icon_dot(pen, a, b, 1.25f);
            else icon_dot(pen, b, a, 1.25f);
        }
    }
}

// One corner of the window-sizing icons, drawn into all four corners; with `diagonal` only into the top-right
// and bottom-left ones, each with a line from the grid's corner (3.2, 3.2) to (8.2, 8.2) turned with it, so
// the arrows stay apart at 16 points.
template <size_t N>
void window_corners(const IconPen& pen, const P (&corner)[N], bool diagonal) {
    constexpr P kDiagonal[] = {{3.2f, 3.2f}, {8.2f, 8.2f}};
    const auto draw = [&](auto map) {
        icon_polyline(pen, map_points(corner, map), kWindowCornerRadius);
        if (diagonal) {
            const auto d = map_points(kDiagonal, map);
            icon_line(pen, d[0].x, d[0].y, d[1].x, d[1].y);
        }
    };
    if (!diagonal) draw([](P p) { return p; });
    draw(turn_quarter);
    if (!diagonal) draw(turn_half);
    draw(turn_three_quarters);
}

void log_in(const IconPen& pen) {
    icon_polyline(pen, kLogInDoor, kDoorRadius);
    icon_line(pen, 2.8f, 10, 12, 10);
    icon_polyline(pen, kLogInHead);
}

void log_out(const IconPen& pen) {
    icon_polyline(pen, kLogOutDoor, kDoorRadius);
    icon_line(pen, 8, 10, 17.2f, 10);
    icon_polyline(pen, kLogOutHead);
}

void compass(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_closed_outline(pen, kCompassNeedle);
}

}  // namespace

bool try_paint_icons_1(IconId icon, const IconPen& pen) {
    const auto same = [](P p) { return p; };
    switch (icon) {
        case IconId::Home: home(pen); return true;
        case IconId::Search: search(pen); return true;
        case IconId::ChevronLeft: icon_polyline(pen, kChevronLeft); return true;
        case IconId::ChevronRight: icon_polyline(pen, kChevronRight); return true;
        case IconId::ChevronUp: icon_polyline(pen, kChevronUp); return true;
        case IconId::ChevronDown: icon_polyline(pen, kChevronDown); return true;
        case IconId::ChevronsLeft: chevrons(pen, false); return true;
        case IconId::ChevronsRight: chevrons(pen, true); return true;
        case IconId::ChevronsUpDown: chevrons_up_down(pen); return true;
        case IconId::ArrowLeft: arrow(pen, mirror_x); return true;
        case IconId::ArrowRight: arrow(pen, same); return true;
        case IconId::ArrowUp: arrow(pen, turn_three_quarters); return true;
        case IconId::ArrowDown: arrow(pen, turn_quarter); return true;
        case IconId::ArrowUpRight: arrow_diagonal(pen, same); return true;
        case IconId::ArrowDownLeft: arrow_diagonal(pen, turn_half); return true;
        case IconId::CornerDownRight: corner_arrow(pen, same); return true;
        case IconId::CornerUpLeft: corner_arrow(pen, turn_half); return true;
        case IconId::ExternalLink: external_link(pen); return true;
        case IconId::MoreHorizontal: dots(pen, {{5, 10}, {10, 10}, {15, 10}}); return true;
        case IconId::MoreVertical: dots(pen, {{10, 5}, {10, 10}, {10, 15}}); return true;
        case IconId::Move: move(pen); return true;
        case IconId::GripVertical: grip(pen, true); return true;
        case IconId::GripHorizontal: grip(pen, false); return true;
        case IconId::Expand: window_corners(pen, kExpandCorner, true); return true;
        case IconId::Shrink: window_corners(pen, kShrinkCorner, true); return true;
        case IconId::Fullscreen: window_corners(pen, kFullscreenCorner, false); return true;
        case IconId::Restore: window_corners(pen, kRestoreCorner, false); return true;
        case IconId::LogIn: log_in(pen); return true;
        case IconId::LogOut: log_out(pen); return true;
        case IconId::Compass: compass(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
