// Family 8: charts and commerce: pulse, trends, bar, line and pie charts, gauge, percent, dollar, coins,
// card, receipt, wallet, calculator, balance, briefcase, package, bag.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

// Points lie on a grid 20 units wide with y growing downwards. The trace is symmetric about (10,
// 10): the peak at y 4.2 and the trough at y 15.8 both lie 5.8 from the baseline.
constexpr P kActivity[] = {{2.5f, 10}, {6, 10}, {8.2f, 4.2f}, {11.8f, 15.8f}, {14, 10}, {17.5f, 10}};
constexpr P kTrendingUp[] = {{2.8f, 14.4f}, {7.8f, 9.4f}, {11.2f, 12.6f}, {17, 6.2f}};
// The corner repeats the last point of kTrendingUp, (17, 6.2), and both arms are 4.4 long, so
// moving the line's end means moving all three points.
constexpr P kTrendingUpHead[] = {{12.6f, 6.2f}, {17, 6.2f}, {17, 10.6f}};
// The rising line with each y replaced by 20 - y, as 14.4 becomes 5.6; the head below follows the
// same rule. They are written out by hand, so a change to one pair has to be carried over to the
// other.
constexpr P kTrendingDown[] = {{2.8f, 5.6f}, {7.8f, 10.6f}, {11.2f, 7.4f}, {17, 13.8f}};
constexpr P kTrendingDownHead[] = {{12.6f, 13.8f}, {17, 13.8f}, {17, 9.4f}};
// The axes the bar and line charts stand on.
constexpr P kChartAxes[] = {{3, 3}, {3, 17}, {17, 17}};
constexpr P kChartLine[] = {{6.6f, 13}, {9.8f, 8.6f}, {12.6f, 11.2f}, {16.4f, 5.4f}};
// The torn lower edge runs right to left in six equal steps of 11.2 / 6, about 1.87, with y
// alternating between 17.2 and 15.8. Changing the width means spacing these points again.
constexpr P kReceipt[] = {{4.4f, 2.8f},    {15.6f, 2.8f}, {15.6f, 17.2f}, {13.73f, 15.8f}, {11.87f, 17.2f},
                          {10, 15.8f},     {8.13f, 17.2f}, {6.27f, 15.8f}, {4.4f, 17.2f}};
// Left open on the right: both ends sit at x 17.4, the wallet's own right edge, which closes the
// pocket.
constexpr P kWalletPocket[] = {{17.4f, 8.6f}, {13.2f, 8.6f}, {13.2f, 13}, {17.4f, 13}};
constexpr P kScalePanLeft[] = {{5, 5}, {7.6f, 12.2f}, {6.3f, 13.4f}, {3.7f, 13.4f}, {2.4f, 12.2f}};
constexpr auto kScalePanRight = map_points(kScalePanLeft, mirror_x);
// Both ends stop at y 6, the top edge of the case, so the two must move together.
constexpr P kBriefcaseHandle[] = {{7.4f, 6}, {7.4f, 3.4f}, {12.6f, 3.4f}, {12.6f, 6}};
constexpr P kPackage[] = {{10, 2.4f}, {16.6f, 6}, {16.6f, 14}, {10, 17.6f}, {3.4f, 14}, {3.4f, 6}};
constexpr P kPackageInner[] = {{3.6f, 6.1f}, {10, 9.8f}, {16.4f, 6.1f}};
constexpr P kShoppingBag[] = {{5.4f, 2.8f}, {14.6f, 2.8f}, {17, 6.2f}, {17, 17.2f}, {3, 17.2f}, {3, 6.2f}};

void bar_chart(const IconPen& pen) {
    icon_polyline(pen, kChartAxes, 1.2f);
    // The bars share a foot at y 14, three units above the horizontal axis, and stand 4 units
    // apart, so only the upper ends carry the values.
    icon_line(pen, 7, 14, 7, 10);
    icon_line(pen, 11, 14, 11, 5.4f);
    icon_line(pen, 15, 14, 15, 8);
}

void line_chart(const IconPen& pen) {
    icon_polyline(pen, kChartAxes, 1.2f);
    icon_polyline(pen, kChartLine);
}

void percent(const IconPen& pen) {
    icon_line(pen, 15.6f, 4.4f, 4.4f, 15.6f);
    icon_ring(pen, 6, 6, 2);
    icon_ring(pen, 14, 14, 2);
}

// The S as two half circles joined by straight runs, and the stroke through it.
void dollar(const IconPen& pen) {
    IconPoints s;
    s.push({14.4f, 5.2f});
    // The angle falls from straight up through the left to straight down, from (8.6, 5.2) to (8.6,
    // 10.4). The next half circle starts at (11.4, 10.4) and turns the other way, so the polyline
    // itself draws the level middle run. Reversing either step's sign would break the S.
    icon_circle_points(s, {8.6f, 7.8f}, 2.6f, -kPi / 2.0f, -kPi / 8.0f, 0, 8);
    icon_circle_points(s, {11.4f, 13}, 2.6f, -kPi / 2.0f, kPi / 8.0f, 0, 8);
    s.push({5.6f, 15.6f});
    icon_polyline(pen, s);
    icon_line(pen, 10, 2.6f, 10, 17.4f);
}

// Two coins, the back one showing where the front one does not cover it, with a gap.
void coins(const IconPen& pen) {
    icon_ring(pen, 7.6f, 7.6f, 5);
    icon_line(pen, 7.6f, 5.8f, 7.6f, 9.4f);
    // The arc is centred on pi / 4, the direction away from the front coin, and reaches about
    // 1.965 radians to each side. Its ends lie about 6.7 from the front coin's centre, some 1.7
    // outside that ring; moving either coin means working out both angles again.
    icon_arc(pen, 12.4f, 12.4f, 5, -1.18f, 2.75f, 16);
}

void credit_card(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 4.4f, 17.6f, 15.6f);
    icon_line(pen, 3.1f, 8.4f, 16.9f, 8.4f);
    icon_line(pen, 5.4f, 12.4f, 8, 12.4f);
}

void receipt(const IconPen& pen) {
    icon_closed_outline(pen, kReceipt);
    icon_line(pen, 7.4f, 7, 12.6f, 7);
    icon_line(pen, 7.4f, 10.4f, 12.6f, 10.4f);
}

void wallet(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 5, 17.4f, 16.6f);
    icon_polyline(pen, kWalletPocket, 1.4f);
}

void calculator(const IconPen& pen) {
    icon_rect_stroke(pen, 4, 2.6f, 16, 17.4f);
    icon_line(pen, 7, 6.4f, 13, 6.4f);
    for (const float y : {10.4f, 13.8f}) {
        for (const float x : {7.4f, 10.0f, 12.6f}) icon_dot(pen, x, y, 0.85f);
    }
}

// A balance: beam, post and foot, and a pan hanging from each end.
void scale(const IconPen& pen) {
    icon_line(pen, 4, 5, 16, 5);
    icon_line(pen, 10, 3, 10, 16.8f);
    icon_line(pen, 6.4f, 16.8f, 13.6f, 16.8f);
    // The pan's top point, (5, 5), lies on the beam, one unit in from its end.
    icon_closed_outline(pen, kScalePanLeft, 0.6f);
    icon_closed_outline(pen, kScalePanRight, 0.6f);
}

void briefcase(const IconPen& pen) {
    icon_polyline(pen, kBriefcaseHandle, 0.8f);
    icon_rect_stroke(pen, 2.4f, 6, 17.6f, 16.8f);
    icon_line(pen, 3.1f, 10.8f, 16.9f, 10.8f);
}

// A box seen from above a corner: its outline, the edges of the top and the tape across it.
void package(const IconPen& pen) {
    icon_closed_outline(pen, kPackage, 0.8f);
    icon_polyline(pen, kPackageInner);
    icon_line(pen, 10, 9.8f, 10, 17.4f);
    // The tape joins two midpoints: (6.7, 4.2) halfway along the outline's upper left edge, and
    // (13.2, 7.95) halfway along the right half of kPackageInner.
    icon_line(pen, 6.7f, 4.2f, 13.2f, 7.95f);
}

void shopping_bag(const IconPen& pen) {
    icon_closed_outline(pen, kShoppingBag, 1.2f);
    icon_line(pen, 3, 6.2f, 17, 6.2f);
    // With y growing downwards, 0 to pi is the lower half of the circle, so the handle hangs from
    // y 9.4 to 12.4.
    icon_arc(pen, 10, 9.4f, 3, 0, kPi, 10);
}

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
    // Sixteen steps cover three quarters of a turn, from the right through the bottom and left to
    // the top, which leaves the upper right quarter open for the slice.
    icon_circle_points(body, {8.8f, 11.2f}, 5.8f, 0, (3.0f * kPi / 2.0f) / 16.0f, 0, 16);
    icon_closed_outline(pen, body, 0.35f);
    IconPoints slice;
    slice.push({11.6f, 8.4f});
    // The slice has its own centre, 2.8 to the right of and above the body's, which pulls it clear
    // of the pie. The arc runs from (11.6, 2.8) to (17.2, 8.4), and closing the outline through
    // the centre gives its straight sides.
    icon_circle_points(slice, {11.6f, 8.4f}, 5.6f, -kPi / 2.0f, (kPi / 2.0f) / 8.0f, 0, 8);
    icon_closed_outline(pen, slice, 0.35f);
}

// A dial's upper two thirds with its needle turned to the right.
void gauge(const IconPen& pen) {
    // The sweep is 8 pi / 6, or 240 degrees; both ends fall half a radius below the centre, at y
    // 15.3.
    icon_arc(pen, 10, 11.6f, 7.4f, 5.0f * kPi / 6.0f, 13.0f * kPi / 6.0f, 16);
    icon_line(pen, 10, 11.6f, 13, 8.6f);
}

}  // namespace

// False means that the icon belongs to no case here and nothing was drawn. A new icon in this
// family needs its own case, or it falls through to that answer.
bool try_paint_icons_8(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Activity: icon_polyline(pen, kActivity); return true;
        case IconId::TrendingUp: trending_up(pen); return true;
        case IconId::TrendingDown: trending_down(pen); return true;
        case IconId::BarChart: bar_chart(pen); return true;
        case IconId::LineChart: line_chart(pen); return true;
        case IconId::PieChart: pie_chart(pen); return true;
        case IconId::Gauge: gauge(pen); return true;
        case IconId::Percent: percent(pen); return true;
        case IconId::Dollar: dollar(pen); return true;
        case IconId::Coins: coins(pen); return true;
        case IconId::CreditCard: credit_card(pen); return true;
        case IconId::Receipt: receipt(pen); return true;
        case IconId::Wallet: wallet(pen); return true;
        case IconId::Calculator: calculator(pen); return true;
        case IconId::Scale: scale(pen); return true;
        case IconId::Briefcase: briefcase(pen); return true;
        case IconId::Package: package(pen); return true;
        case IconId::ShoppingBag: shopping_bag(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
