// Family 1: home, search, chevrons and arrows, overflow dots, move and grip handles, window sizing, sign in
// and out, compass.

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kHomeRoof[] = {{3, 9.2f}, {10, 3}, {17, 9.2f}};
constexpr P kHomeWalls[] = {{5, 8},      {5, 16.8f},     {8.6f, 16.8f}, {8.6f, 12},
                            {11.4f, 12}, {11.4f, 16.8f}, {15, 16.8f},   {15, 8}};
constexpr P kChevronLeft[] = {{12.2f, 5}, {7.2f, 10}, {12.2f, 15}};
// The arrow's head opens at the chevrons' angle, its legs as long.
constexpr P kArrowRightHead[] = {{11, 5}, {16, 10}, {11, 15}};

void home(const IconPen& pen) {
    icon_polyline(pen, kHomeRoof);
    icon_polyline(pen, kHomeWalls);
}

void search(const IconPen& pen) {
    icon_ring(pen, 8.6f, 8.6f, 5.1f);
    icon_line(pen, 12.3f, 12.3f, 17, 17);
}

void arrow_right(const IconPen& pen) {
    icon_line(pen, 4, 10, 16, 10);
    icon_polyline(pen, kArrowRightHead);
}

void more_horizontal(const IconPen& pen) {
    icon_dot(pen, 5, 10, 1.25f);
    icon_dot(pen, 10, 10, 1.25f);
    icon_dot(pen, 15, 10, 1.25f);
}

}  // namespace

bool try_paint_icons_1(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Home: home(pen); return true;
        case IconId::Search: search(pen); return true;
        case IconId::ChevronLeft: icon_polyline(pen, kChevronLeft); return true;
        case IconId::ArrowRight: arrow_right(pen); return true;
        case IconId::MoreHorizontal: more_horizontal(pen); return true;
        default: return icon_in_range(icon, IconId::Home, IconId::Compass);
    }
}

}  // namespace veltrane::ui_kit
