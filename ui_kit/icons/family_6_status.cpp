// Family 6: status and security: check, info, warning, alert, eye, padlocks, circled signs, ban, shields,
// key, fingerprint, badge, loader, hourglass.

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kCheck[] = {{4, 10.2f}, {8, 14.2f}, {16, 6}};
constexpr P kWarning[] = {{10, 2.9f}, {17.5f, 16.3f}, {2.5f, 16.3f}};
constexpr P kCircledCheck[] = {{6.8f, 10.2f}, {9, 12.4f}, {13.4f, 7.8f}};
constexpr int kEyeSamples = 16;

void info(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_dot(pen, 10, 6.6f, 0.9f);
    icon_line(pen, 10, 9.4f, 10, 14);
}

void warning(const IconPen& pen) {
    icon_closed_outline(pen, kWarning, 1.45f);
    icon_line(pen, 10, 8.2f, 10, 12.1f);
    icon_dot(pen, 10, 14.3f, 0.85f);
}

void alert(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_line(pen, 10, 6.2f, 10, 11.2f);
    icon_dot(pen, 10, 13.8f, 0.9f);
}

void eye(const IconPen& pen) {
    IconPoints points;
    for (int k = 0; k < kEyeSamples; ++k) {
        points.push(
            icon_curve_point({2.2f, 10}, {6, 3.8f}, {14, 3.8f}, {17.8f, 10}, static_cast<float>(k) / kEyeSamples));
    }
    for (int j = 0; j < kEyeSamples; ++j) {
        points.push(
            icon_curve_point({17.8f, 10}, {14, 16.2f}, {6, 16.2f}, {2.2f, 10}, static_cast<float>(j) / kEyeSamples));
    }
    icon_closed_outline(pen, points);
    icon_ring(pen, 10, 10, 2.35f);
}

void eye_off(const IconPen& pen) {
    icon_bezier(pen, 8, 5.4f, 11.6f, 4.4f, 15.4f, 6.2f, 17.6f, 10, 12);
    icon_bezier(pen, 17.6f, 10, 16.8f, 11.4f, 15.8f, 12.5f, 14.7f, 13.3f, 8);
    icon_bezier(pen, 5.3f, 6.7f, 4.2f, 7.5f, 3.2f, 8.6f, 2.4f, 10, 8);
    icon_bezier(pen, 2.4f, 10, 4.6f, 13.8f, 8.4f, 15.6f, 12, 14.6f, 12);
    icon_arc(pen, 10, 10, 2.35f, 1.3352f, 3.6128f, 8);
    icon_line(pen, 3.4f, 3.4f, 16.6f, 16.6f);
}

void check_circle(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    icon_polyline(pen, kCircledCheck);
}

}  // namespace

bool try_paint_icons_6(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Check: icon_polyline(pen, kCheck); return true;
        case IconId::Info: info(pen); return true;
        case IconId::Warning: warning(pen); return true;
        case IconId::Alert: alert(pen); return true;
        case IconId::Eye: eye(pen); return true;
        case IconId::EyeOff: eye_off(pen); return true;
        case IconId::CheckCircle: check_circle(pen); return true;
        default: return icon_in_range(icon, IconId::Check, IconId::Hourglass);
    }
}

}  // namespace veltrane::ui_kit
