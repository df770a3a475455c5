// Family 8: charts and commerce: pulse, trends, bar, line and pie charts, gauge, percent, dollar, coins,
// card, receipt, wallet, calculator, balance, briefcase, package, bag.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr P kActivity[] = {{2.5f, 10}, {6, 10}, {8.2f, 4.2f}, {11.8f, 15.8f}, {14, 10}, {17.5f, 10}};
constexpr P kTrendingUp[] = {{2.8f, 14.4f}, {7.8f, 9.4f}, {11.2f, 12.6f}, {17, 6.2f}};
constexpr P kTrendingUpHead[] = {{12.6f, 6.2f}, {17, 6.2f}, {17, 10.6f}};
constexpr P kTrendingDown[] = {{2.8f, 5.6f}, {7.8f, 10.6f}, {11.2f, 7.4f}, {17, 13.8f}};
constexpr P kTrendingDownHead[] = {{12.6f, 13.8f}, {17, 13.8f}, {17, 9.4f}};

void trending_up(const IconPen& pen) {
    icon_polyline(pen, kTrendingUp);
    icon_polyline(pen, kTrendingUpHead);
}

void trending_down(const IconPen& pen) {
    icon_polyline(pen, kTrendingDown);
    icon_polyline(pen, kTrendingDownHead);
}

void pie_chart(const IconPen& pen) {
    IconPoints body;
    body.push({8.8f, 5.4f});
    body.push({8.8f, 11.2f});
    icon_circle_points(body, {8.8f, 11.2f}, 5.8f, 0, (3.0f * kPi / 2.0f) / 16.0f, 0, 16);
    icon_closed_outline(pen, body, 0.35f);
    IconPoints slice;
    slice.push({11.6f, 8.4f});
    icon_circle_points(slice, {11.6f, 8.4f}, 5.6f, -kPi / 2.0f, (kPi / 2.0f) / 8.0f, 0, 8);
    icon_closed_outline(pen, slice, 0.35f);
}

// A dial's upper two thirds with its needle turned to the right.
void gauge(const IconPen& pen) {
    icon_arc(pen, 10, 11.6f, 7.4f, 5.0f * kPi / 6.0f, 13.0f * kPi / 6.0f, 16);
    icon_line(pen, 10, 11.6f, 13, 8.6f);
}

}  // namespace

bool try_paint_icons_8(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Activity: icon_polyline(pen, kActivity); return true;
        case IconId::TrendingUp: trending_up(pen); return true;
        case IconId::TrendingDown: trending_down(pen); return true;
        case IconId::PieChart: pie_chart(pen); return true;
        case IconId::Gauge: gauge(pen); return true;
        default: return icon_in_range(icon, IconId::Activity, IconId::ShoppingBag);
    }
}

}  // namespace veltrane::ui_kit
