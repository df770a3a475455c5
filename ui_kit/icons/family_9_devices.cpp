// Family 9: devices and environment: gear, globe, clock, stopwatch, calendar, sun, moon, monitor, laptop,
// phone, keyboard, printer, clouds, bolt, power, battery.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

// Each tooth of the gear: (angle from the tooth's centre line, radius) at its four corners.
constexpr P kGearTooth[] = {{-0.215f, 5.45f}, {-0.145f, 7.35f}, {0.145f, 7.35f}, {0.215f, 5.45f}};
constexpr int kGearTeeth = 8;
constexpr P kClockHands[] = {{10, 6}, {10, 10}, {13, 11.8f}};

void settings(const IconPen& pen) {
    IconPoints points;
    for (int j = 0; j < kGearTeeth; ++j) {
        const float g = static_cast<float>(j) * kPi / 4.0f;
        for (const P corner : kGearTooth) {
            const float angle = g + corner.x;
            points.push({10 + corner.y * std::cos(angle), 10 + corner.y * std::sin(angle)});
        }
    }
    icon_closed_outline(pen, points, 0.42f);
    icon_ring(pen, 10, 10, 2.4f);
}

void globe(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_line(pen, 2.8f, 10, 17.2f, 10);
    icon_ellipse(pen, 10, 10, 3.4f, 7.2f, 18);
}

void clock(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_polyline(pen, kClockHands);
}

void keyboard(const IconPen& pen) {
    icon_rect_stroke(pen, 2.2f, 5, 17.8f, 15.4f, 1.8f);
    for (const float x : {5.4f, 8.4f, 11.6f, 14.6f}) {
        icon_dot(pen, x, 8.2f, 0.75f);
        icon_dot(pen, x, 10.6f, 0.75f);
    }
    icon_line(pen, 6.8f, 13, 13.2f, 13);
}

// The standby sign: a ring open at the top, where the stroke stands.
void power(const IconPen& pen) {
    constexpr float kGap = 0.9f;  // radians each side of straight up
    icon_line(pen, 10, 2.8f, 10, 9.6f);
    icon_arc(pen, 10, 10.6f, 6.6f, -kPi / 2.0f + kGap, 3.0f * kPi / 2.0f - kGap, 18);
}

}  // namespace

bool try_paint_icons_9(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Settings: settings(pen); return true;
        case IconId::Globe: globe(pen); return true;
        case IconId::Clock: clock(pen); return true;
        case IconId::Keyboard: keyboard(pen); return true;
        case IconId::Power: power(pen); return true;
        default: return icon_in_range(icon, IconId::Settings, IconId::Battery);
    }
}

}  // namespace veltrane::ui_kit
