// Family 6: status and security: check, info, warning, alert, eye, padlocks, circled signs, ban, shields,
// key, fingerprint, badge, loader, hourglass.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kCheck[] = {{4, 10.2f}, {8, 14.2f}, {16, 6}};
constexpr P kWarning[] = {{10, 2.9f}, {17.5f, 16.3f}, {2.5f, 16.3f}};
constexpr P kCircledCheck[] = {{6.8f, 10.2f}, {9, 12.4f}, {13.4f, 7.8f}};
constexpr int kEyeSamples = 16;
// The ring of the circled signs.
constexpr P kRingCentre{10, 10};
constexpr float kRingRadius = 7.2f;
constexpr P kShieldCheck[] = {{7.2f, 10}, {9.2f, 12}, {12.8f, 8.2f}};
constexpr P kBadgeCheck[] = {{7, 10.2f}, {9, 12.2f}, {13, 8.2f}};
// The hourglass: the upper glass as a V from one bar, the lower one the same turned upside down.
constexpr P kHourglassUpper[] = {{6.2f, 2.8f}, {6.2f, 6}, {10, 10}, {13.8f, 6}, {13.8f, 2.8f}};
constexpr auto kHourglassLower = map_points(kHourglassUpper, mirror_y);

void ring(const IconPen& pen) {
    icon_ring(pen, kRingCentre.x, kRingCentre.y, kRingRadius);
}

void info(const IconPen& pen) {
    ring(pen);
    icon_dot(pen, 10, 6.6f, 0.9f);
    icon_line(pen, 10, 9.4f, 10, 14);
}

void warning(const IconPen& pen) {
    icon_closed_outline(pen, kWarning, 1.45f);
    icon_line(pen, 10, 8.2f, 10, 12.1f);
    icon_dot(pen, 10, 14.3f, 0.85f);
}

void alert(const IconPen& pen) {
    ring(pen);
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
    ring(pen);
    icon_polyline(pen, kCircledCheck);
}

// The padlock's body and keyhole; its shackle comes down into the body when locked and stops short of it
// on the right when open.
void padlock(const IconPen& pen, bool locked) {
    IconPoints shackle;
    shackle.push({6.6f, 9.2f});
    icon_circle_points(shackle, {10, 6.4f}, 3.4f, kPi, kPi / 12.0f, 0, 12);
    if (locked) shackle.push({13.4f, 9.2f});
    icon_polyline(pen, shackle);
    icon_rect_stroke(pen, 3.8f, 9, 16.2f, 17.4f);
    icon_line(pen, 10, 12.2f, 10, 14.2f);
}

void close_circle(const IconPen& pen) {
    ring(pen);
    icon_line(pen, 7.4f, 7.4f, 12.6f, 12.6f);
    icon_line(pen, 12.6f, 7.4f, 7.4f, 12.6f);
}

// The question mark: a hook over the top turning down into a short stem, and the dot.
void help_circle(const IconPen& pen) {
    ring(pen);
    IconPoints hook;
    icon_circle_points(hook, {10, 8.1f}, 2.3f, 3.3f, (5.0f * kPi / 2.0f - 3.3f) / 12.0f, 0, 12);
    hook.push({10, 11.6f});
    icon_polyline(pen, hook);
    icon_dot(pen, 10, 14.2f, 0.9f);
}

void sign_circle(const IconPen& pen, bool plus) {
    ring(pen);
    icon_line(pen, 6.6f, 10, 13.4f, 10);
    if (plus) icon_line(pen, 10, 6.6f, 10, 13.4f);
}

// The slash runs from ring to ring through the centre.
void ban(const IconPen& pen) {
    ring(pen);
    icon_line(pen, 4.91f, 4.91f, 15.09f, 15.09f);
}

// The shield the three shield icons share: flat shoulders, sides curving to a point at the bottom.
void shield(const IconPen& pen) {
    constexpr int kSamples = 6;
    IconPoints points;
    points.push({10, 2.6f});
    points.push({16, 4.8f});
    for (int k = 0; k < kSamples; ++k) {
        points.push(icon_curve_point({16, 9.8f}, {16, 13.8f}, {13, 16}, {10, 17.4f}, static_cast<float>(k) / kSamples));
    }
    for (int k = 0; k < kSamples; ++k) {
        points.push(icon_curve_point({10, 17.4f}, {7, 16}, {4, 13.8f}, {4, 9.8f}, static_cast<float>(k) / kSamples));
    }
    points.push({4, 9.8f});
    points.push({4, 4.8f});
    icon_closed_outline(pen, points, 0.8f);
}

void shield_alert(const IconPen& pen) {
    shield(pen);
    icon_line(pen, 10, 6.6f, 10, 10.6f);
    icon_dot(pen, 10, 13.2f, 0.9f);
}

// The bow as a ring, the shaft running up and to the right with two teeth.
void key(const IconPen& pen) {
    icon_ring(pen, 6.6f, 13.4f, 3.2f);
    icon_line(pen, 8.86f, 11.14f, 16.6f, 3.4f);
    icon_line(pen, 14.6f, 5.4f, 16.8f, 7.6f);
    icon_line(pen, 12.4f, 7.6f, 14, 9.2f);
}

// Three ridges about one centre, open at the bottom, and the core's ridge running down: few strokes, so
// the ridges stay apart at 16 points.
void fingerprint(const IconPen& pen) {
    icon_arc(pen, 10, 10.6f, 7, 3.55f, 5.9f, 12);
    icon_arc(pen, 10, 10.6f, 4.6f, 2.55f, 6.4f, 14);
    icon_arc(pen, 10, 10.6f, 2.2f, kPi, 2.0f * kPi, 8);
    icon_line(pen, 12.2f, 10.6f, 12.2f, 16.6f);
}

// A rosette of eight rounded points around a check.
void badge_check(const IconPen& pen) {
    IconPoints rosette;
    for (int k = 0; k < 16; ++k) {
        const float r = k % 2 == 0 ? 7.6f : 6.2f;
        const float angle = static_cast<float>(k) * kPi / 8.0f - kPi / 2.0f;
        rosette.push({10 + r * std::cos(angle), 10 + r * std::sin(angle)});
    }
    icon_closed_outline(pen, rosette, 1);
    icon_polyline(pen, kBadgeCheck);
}

// Eight spokes of a spinner, still: the icon set keeps no state, so it does not turn.
void loader(const IconPen& pen) {
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * kPi / 4.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        icon_line(pen, 10 + 3.6f * c, 10 + 3.6f * s, 10 + 7 * c, 10 + 7 * s);
    }
}

void hourglass(const IconPen& pen) {
    icon_line(pen, 4.4f, 2.8f, 15.6f, 2.8f);
    icon_line(pen, 4.4f, 17.2f, 15.6f, 17.2f);
    icon_polyline(pen, kHourglassUpper, 1.2f);
    icon_polyline(pen, kHourglassLower, 1.2f);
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
        case IconId::Lock: padlock(pen, true); return true;
        case IconId::Unlock: padlock(pen, false); return true;
        case IconId::CheckCircle: check_circle(pen); return true;
        case IconId::CloseCircle: close_circle(pen); return true;
        case IconId::HelpCircle: help_circle(pen); return true;
        case IconId::MinusCircle: sign_circle(pen, false); return true;
        case IconId::PlusCircle: sign_circle(pen, true); return true;
        case IconId::Ban: ban(pen); return true;
        case IconId::Shield: shield(pen); return true;
        case IconId::ShieldCheck:
            shield(pen);
            icon_polyline(pen, kShieldCheck);
            return true;
        case IconId::ShieldAlert: shield_alert(pen); return true;
        case IconId::Key: key(pen); return true;
        case IconId::Fingerprint: fingerprint(pen); return true;
        case IconId::BadgeCheck: badge_check(pen); return true;
        case IconId::Loader: loader(pen); return true;
        case IconId::Hourglass: hourglass(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
