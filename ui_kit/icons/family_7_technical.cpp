// Family 7: technical: command sign, console, code, braces and brackets, beetle, chip, memory, disk,
// database, server, connectors, route, wireless, broadcast, hierarchy, branches, digits, square code, hooks.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr P kTerminalPrompt[] = {{5.5f, 7.5f}, {8.8f, 10.2f}, {5.5f, 12.9f}};
constexpr P kCodeLeft[] = {{7.2f, 6.2f}, {3.2f, 10}, {7.2f, 13.8f}};
constexpr P kCodeRight[] = {{12.8f, 6.2f}, {16.8f, 10}, {12.8f, 13.8f}};
constexpr P kWebhookCentre{10, 11.1f};
constexpr P kWebhookEnd{2.73f, 0.92f};  // relative to the centre, before turning

void command(const IconPen& pen) {
    icon_rect_stroke_middle(pen, 7.2f, 7.2f, 12.8f, 12.8f, 0);
    icon_arc(pen, 5.4f, 5.4f, 1.8f, 0, 3.0f * kPi / 2.0f, 10);
    icon_arc(pen, 14.6f, 5.4f, 1.8f, -kPi / 2.0f, kPi, 10);
    icon_arc(pen, 5.4f, 14.6f, 1.8f, kPi / 2.0f, 2.0f * kPi, 10);
    icon_arc(pen, 14.6f, 14.6f, 1.8f, -kPi, kPi / 2.0f, 10);
    icon_line(pen, 5.4f, 7.2f, 7.2f, 7.2f);
    icon_line(pen, 7.2f, 5.4f, 7.2f, 7.2f);
    icon_line(pen, 12.8f, 7.2f, 14.6f, 7.2f);
    icon_line(pen, 12.8f, 5.4f, 12.8f, 7.2f);
    icon_line(pen, 5.4f, 12.8f, 7.2f, 12.8f);
    icon_line(pen, 7.2f, 12.8f, 7.2f, 14.6f);
    icon_line(pen, 12.8f, 12.8f, 14.6f, 12.8f);
    icon_line(pen, 12.8f, 12.8f, 12.8f, 14.6f);
}

void terminal(const IconPen& pen) {
    icon_rect_stroke(pen, 2.5f, 3.5f, 17.5f, 16.5f);
    icon_polyline(pen, kTerminalPrompt);
    icon_line(pen, 10.5f, 13, 14.5f, 13);
}

void code(const IconPen& pen) {
    icon_polyline(pen, kCodeLeft);
    icon_polyline(pen, kCodeRight);
    icon_line(pen, 11.2f, 4.8f, 8.8f, 15.2f);
}

// A mast sending both ways: a dot with two arcs on each side.
void broadcast(const IconPen& pen) {
    constexpr float kSpread = 0.8f;
    icon_dot(pen, 10, 10, 1.6f);
    icon_arc(pen, 10, 10, 4, -kSpread, kSpread, 8);
    icon_arc(pen, 10, 10, 4, kPi - kSpread, kPi + kSpread, 8);
    icon_arc(pen, 10, 10, 7, -kSpread, kSpread, 10);
    icon_arc(pen, 10, 10, 7, kPi - kSpread, kPi + kSpread, 10);
}

void webhook(const IconPen& pen) {
    IconPoints arm;
    icon_circle_points(arm, {0, -5}, 2.25f, 0.28f, -4.206991f / 13.0f, 0, 13);
    arm.push(kWebhookEnd);
    for (int i = 0; i < 3; ++i) {
        const float turn = static_cast<float>(i) * 2.0f * kPi / 3.0f;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        IconPoints turned;
        for (P p : arm.points()) turned.push(kWebhookCentre + P{p.x * c - p.y * s, p.x * s + p.y * c});
        icon_polyline(pen, turned, 0.15f);
    }
}

}  // namespace

bool try_paint_icons_7(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Command: command(pen); return true;
        case IconId::Terminal: terminal(pen); return true;
        case IconId::Code: code(pen); return true;
        case IconId::Broadcast: broadcast(pen); return true;
        case IconId::Webhook: webhook(pen); return true;
        default: return icon_in_range(icon, IconId::Command, IconId::Webhook);
    }
}

}  // namespace veltrane::ui_kit
