// Family 9: devices and environment: gear, globe, clock, stopwatch, calendar, sun, moon, monitor, laptop,
// phone, keyboard, printer, clouds, bolt, power, battery.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

// Each tooth of the gear: (angle from the tooth's centre line, radius) at its four corners.
constexpr P kGearTooth[] = {{-0.215f, 5.45f}, {-0.145f, 7.35f}, {0.145f, 7.35f}, {0.215f, 5.45f}};
constexpr int kGearTeeth = 8;
constexpr P kClockHands[] = {{10, 6}, {10, 10}, {13, 11.8f}};
// The moon: the circle of radius 7 about the centre less the circle of radius 5.2 about (14.6, 5.4); they
// cross at (10, 3) and (17, 10), at these angles about each centre.
constexpr float kMoonOuterStart = 0.0018616f;
constexpr float kMoonOuterSweep = 4.7086f;
constexpr float kMoonInnerStart = -2.6618666f;
constexpr float kMoonInnerSweep = -2.5303631f;
constexpr P kLaptopBase[] = {{4, 14.4f}, {16, 14.4f}, {17.6f, 16.8f}, {2.4f, 16.8f}};
constexpr P kPrinterPaperIn[] = {{5.6f, 7.6f}, {5.6f, 2.8f}, {14.4f, 2.8f}, {14.4f, 7.6f}};
constexpr P kPrinterBody[] = {{5.4f, 14.4f}, {2.6f, 14.4f},  {2.6f, 7.6f},
                              {17.4f, 7.6f}, {17.4f, 14.4f}, {14.6f, 14.4f}};
// The clouds rest their lobes on one line; the arrows of upload and download pass the open cloud's gap.
constexpr float kCloudBase = 11.8f;
constexpr float kOpenCloudBase = 10;
constexpr P kCloudUpHead[] = {{8.2f, 11.4f}, {10, 9.6f}, {11.8f, 11.4f}};
constexpr P kCloudDownHead[] = {{8.2f, 15.6f}, {10, 17.4f}, {11.8f, 15.6f}};
constexpr P kBolt[] = {{11.6f, 2.4f}, {4, 11.4f}, {9.6f, 11.4f}, {8.4f, 17.6f}, {16, 8.6f}, {10.4f, 8.6f}};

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

// The stopwatch: its dial, the crown on a short stem and one hand.
void timer(const IconPen& pen) {
    icon_ring(pen, 10, 11.2f, 6);
    icon_line(pen, 8, 2.6f, 12, 2.6f);
    icon_line(pen, 10, 2.6f, 10, 4.6f);
    icon_line(pen, 10, 11.2f, 12.4f, 8.8f);
}

void calendar(const IconPen& pen) {
    icon_rect_stroke(pen, 2.8f, 4, 17.2f, 17.2f);
    icon_line(pen, 6.6f, 2.4f, 6.6f, 5.6f);
    icon_line(pen, 13.4f, 2.4f, 13.4f, 5.6f);
    icon_line(pen, 3.5f, 8.4f, 16.5f, 8.4f);
    for (const float y : {11.2f, 14.0f}) {
        for (const float x : {6.6f, 10.0f, 13.4f}) icon_dot(pen, x, y, 0.75f);
    }
}

void sun(const IconPen& pen) {
    icon_ring(pen, 10, 10, 3.2f);
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * kPi / 4.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        icon_line(pen, 10 + 5.6f * c, 10 + 5.6f * s, 10 + 7.8f * c, 10 + 7.8f * s);
    }
}

void moon(const IconPen& pen) {
    IconPoints points;
    icon_circle_points(points, {10, 10}, 7, kMoonOuterStart, kMoonOuterSweep / 14.0f, 0, 14);
    icon_circle_points(points, {14.6f, 5.4f}, 5.2f, kMoonInnerStart, kMoonInnerSweep / 8.0f, 1, 7);
    icon_closed_outline(pen, points);
}

void monitor(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 3, 17.6f, 13.6f);
    icon_line(pen, 10, 13.6f, 10, 16.8f);
    icon_line(pen, 6.6f, 16.8f, 13.4f, 16.8f);
}

void laptop(const IconPen& pen) {
    icon_rect_stroke(pen, 4, 3.4f, 16, 12.6f, 1.6f);
    icon_closed_outline(pen, kLaptopBase, 0.6f);
}

void phone(const IconPen& pen) {
    icon_rect_stroke(pen, 5.4f, 2.4f, 14.6f, 17.6f, 2.2f);
    icon_line(pen, 8.8f, 14.8f, 11.2f, 14.8f);
}

// Paper going in at the top, the body, and the printed sheet coming out below.
void printer(const IconPen& pen) {
    icon_polyline(pen, kPrinterPaperIn, 0.8f);
    icon_polyline(pen, kPrinterBody, 1.4f);
    icon_rect_stroke_middle(pen, 5.6f, 11.6f, 14.4f, 17.4f, 0.8f);
}

void cloud_arrow(const IconPen& pen, bool up) {
    icon_cloud_path(pen, kOpenCloudBase, true);
    if (up) {
        icon_line(pen, 10, 17.4f, 10, 9.6f);
        icon_polyline(pen, kCloudUpHead);
    } else {
        icon_line(pen, 10, 8.8f, 10, 17.4f);
        icon_polyline(pen, kCloudDownHead);
    }
}

// The body with one charge bar in it and the terminal on the right.
void battery(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 6, 15.6f, 14);
    icon_line(pen, 17.4f, 8.6f, 17.4f, 11.4f);
    icon_filled_rect(pen, 4.8f, 8.4f, 10, 11.6f, 0.6f);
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
        case IconId::Timer: timer(pen); return true;
        case IconId::Calendar: calendar(pen); return true;
        case IconId::Sun: sun(pen); return true;
        case IconId::Moon: moon(pen); return true;
        case IconId::Monitor: monitor(pen); return true;
        case IconId::Laptop: laptop(pen); return true;
        case IconId::Phone: phone(pen); return true;
        case IconId::Keyboard: keyboard(pen); return true;
        case IconId::Printer: printer(pen); return true;
        case IconId::Cloud: icon_cloud_path(pen, kCloudBase, false); return true;
        case IconId::CloudUpload: cloud_arrow(pen, true); return true;
        case IconId::CloudDownload: cloud_arrow(pen, false); return true;
        case IconId::Bolt: icon_closed_outline(pen, kBolt, 0.6f); return true;
        case IconId::Power: power(pen); return true;
        case IconId::Battery: battery(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
