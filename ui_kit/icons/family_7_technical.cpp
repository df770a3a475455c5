// Family 7: technical: command sign, console, code, braces and brackets, beetle, chip, memory, disk,
// database, server, connectors, route, wireless, broadcast, hierarchy, branches, digits, square code, hooks.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kTerminalPrompt[] = {{5.5f, 7.5f}, {8.8f, 10.2f}, {5.5f, 12.9f}};
constexpr P kTechCodeLeft[] = {{7.2f, 6.2f}, {3.2f, 10}, {7.2f, 13.8f}};
constexpr P kTechCodeRight[] = {{12.8f, 6.2f}, {16.8f, 10}, {12.8f, 13.8f}};
constexpr P kBraceLeft[] = {{8.6f, 3.2f},  {6.4f, 3.2f},  {6.4f, 8.6f}, {4.6f, 10},
                             {6.4f, 11.4f}, {6.4f, 16.8f}, {8.6f, 16.8f}};
constexpr auto kBraceRight = map_points(kBraceLeft, mirror_x);
constexpr P kBracketLeft[] = {{8, 3.2f}, {5, 3.2f}, {5, 16.8f}, {8, 16.8f}};
constexpr auto kBracketRight = map_points(kBracketLeft, mirror_x);
// The beetle's legs on the left, mirrored for the right.
constexpr P kBeetleLegs[][2] = {
    {{3.2f, 8.2f}, {6.2f, 9.8f}}, {{2.8f, 12.4f}, {5.8f, 12.4f}}, {{3.2f, 16.6f}, {6.4f, 14.9f}}};
constexpr P kDriveTop[] = {{2.6f, 11}, {5.6f, 4}, {14.4f, 4}, {17.4f, 11}};
constexpr P kUsbHead[] = {{10, 2.4f}, {12, 5}, {8, 5}};
constexpr P kUsbLeft[] = {{10, 12.4f}, {6, 9.8f}, {6, 8}};
constexpr P kUsbRight[] = {{10, 10.6f}, {14, 8.2f}, {14, 6.8f}};
constexpr P kPlugBody[] = {{4.8f, 6.4f}, {15.2f, 6.4f}, {15.2f, 10.2f}, {12, 13.6f}, {8, 13.6f}, {4.8f, 10.2f}};
constexpr P kHierarchyBranches[] = {{5.2f, 12.8f}, {5.2f, 10}, {14.8f, 10}, {14.8f, 12.8f}};
constexpr P kDigitOne[] = {{11.8f, 4.2f}, {13.4f, 3}, {13.4f, 8.4f}};
constexpr P kDigitOneLower[] = {{5, 12.6f}, {6.6f, 11.4f}, {6.6f, 16.8f}};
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
    icon_polyline(pen, kTechCodeLeft);
    icon_polyline(pen, kTechCodeRight);
    icon_line(pen, 11.2f, 4.8f, 8.8f, 15.2f);
}

// A round back with a cap of a head and three legs a side: few strokes, so it stays a beetle at 16 points.
void beetle(const IconPen& pen) {
    icon_ellipse(pen, 10, 11.8f, 4, 5.2f, 18);
    icon_arc(pen, 10, 6.8f, 2.6f, 3.5f, 5.92f, 8);
    for (const auto& leg : kBeetleLegs) {
        icon_line(pen, leg[0].x, leg[0].y, leg[1].x, leg[1].y);
        icon_line(pen, 20 - leg[0].x, leg[0].y, 20 - leg[1].x, leg[1].y);
    }
}

// The package with three pins a side and the die inside.
void chip(const IconPen& pen) {
    icon_rect_stroke(pen, 5, 5, 15, 15, 1.6f);
    icon_filled_rect(pen, 8.2f, 8.2f, 11.8f, 11.8f, 0.6f);
    for (const float at : {7.4f, 10.0f, 12.6f}) {
        icon_line(pen, at, 2.6f, at, 5);
        icon_line(pen, at, 15, at, 17.4f);
        icon_line(pen, 2.6f, at, 5, at);
        icon_line(pen, 15, at, 17.4f, at);
    }
}

// A memory module: three chips on the board and the contacts below, with the key notch between them.
void memory(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 5.4f, 17.6f, 13.4f, 1.4f);
    for (const float x : {5.0f, 8.8f, 12.6f}) icon_filled_rect(pen, x, 8.4f, x + 2.4f, 10.6f, 0.4f);
    for (const float x : {5.0f, 7.5f, 12.5f, 15.0f}) icon_line(pen, x, 13.4f, x, 16.4f);
}

void hard_drive(const IconPen& pen) {
    icon_polyline(pen, kDriveTop, 1.2f);
    icon_rect_stroke(pen, 2.4f, 10.4f, 17.6f, 16.8f);
    icon_dot(pen, 6, 13.6f, 0.9f);
    icon_dot(pen, 9, 13.6f, 0.9f);
}

// A cylinder: the top's whole ellipse, the sides, and the front halves of a middle ring and the bottom.
void database(const IconPen& pen) {
    icon_ellipse(pen, 10, 5, 6.6f, 2.4f, 18);
    icon_line(pen, 3.4f, 5, 3.4f, 15);
    icon_line(pen, 16.6f, 5, 16.6f, 15);
    icon_elliptic_arc(pen, 10, 10, 6.6f, 2.4f, 0, kPi, 12);
    icon_elliptic_arc(pen, 10, 15, 6.6f, 2.4f, 0, kPi, 12);
}

void server(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 3, 17.4f, 9.2f, 1.6f);
    icon_rect_stroke(pen, 2.6f, 10.8f, 17.4f, 17, 1.6f);
    for (const float y : {6.1f, 13.9f}) {
        icon_dot(pen, 5.8f, y, 0.9f);
        icon_dot(pen, 8.4f, y, 0.9f);
    }
}

// The USB trident: a solid head, a round end on the left branch, a square one on the right.
void usb(const IconPen& pen) {
    icon_filled_polygon(pen, kUsbHead, 0.3f);
    icon_line(pen, 10, 4.4f, 10, 15);
    icon_dot(pen, 10, 16, 1.6f);
    icon_polyline(pen, kUsbLeft);
    icon_dot(pen, 6, 7, 1.2f);
    icon_polyline(pen, kUsbRight);
    icon_filled_rect(pen, 12.9f, 4.6f, 15.1f, 6.8f, 0.3f);
}

void plug(const IconPen& pen) {
    icon_line(pen, 7.6f, 2.6f, 7.6f, 6.4f);
    icon_line(pen, 12.4f, 2.6f, 12.4f, 6.4f);
    icon_closed_outline(pen, kPlugBody, 1.4f);
    icon_line(pen, 10, 13.6f, 10, 17.4f);
}

// Two stops joined by a path that turns back twice.
void route(const IconPen& pen) {
    icon_ring(pen, 5, 15.4f, 2.2f);
    icon_ring(pen, 15, 4.6f, 2.2f);
    IconPoints path;
    path.push({7.2f, 15.4f});
    icon_circle_points(path, {13.4f, 12.7f}, 2.7f, kPi / 2.0f, -kPi / 8.0f, 0, 8);
    icon_circle_points(path, {6.6f, 7.3f}, 2.7f, kPi / 2.0f, kPi / 8.0f, 0, 8);
    path.push({12.8f, 4.6f});
    icon_polyline(pen, path);
}

// Three arcs rising from a dot, spreading 0.75 radians either side of straight up.
constexpr float kWirelessCentreY = 15.2f;
constexpr float kWirelessRadii[] = {3.6f, 7, 10.4f};
constexpr float kWirelessFirst = -kPi / 2.0f - 0.75f;
constexpr float kWirelessLast = -kPi / 2.0f + 0.75f;
// WirelessOff: the arcs cut 2.2 units either side of the shared slash, at these angles (end of the left
// piece, start of the right one; the inner arc keeps only its left piece).
constexpr float kWirelessOffCuts[][2] = {{-1.933f, 0}, {-2.143f, -1.361f}, {-2.213f, -1.755f}};

void wireless(const IconPen& pen) {
    icon_dot(pen, 10, kWirelessCentreY, 1.1f);
    for (const float r : kWirelessRadii) icon_arc(pen, 10, kWirelessCentreY, r, kWirelessFirst, kWirelessLast, 12);
}

void wireless_off(const IconPen& pen) {
    icon_dot(pen, 10, kWirelessCentreY, 1.1f);
    for (int i = 0; i < 3; ++i) {
        icon_arc(pen, 10, kWirelessCentreY, kWirelessRadii[i], kWirelessFirst, kWirelessOffCuts[i][0], 8);
        if (i > 0) icon_arc(pen, 10, kWirelessCentreY, kWirelessRadii[i], kWirelessOffCuts[i][1], kWirelessLast, 8);
    }
    icon_line(pen, 3.4f, 3.4f, 16.6f, 16.6f);
}

void hierarchy(const IconPen& pen) {
    icon_rect_stroke(pen, 7.4f, 2.6f, 12.6f, 7.2f, 1.2f);
    icon_rect_stroke(pen, 2.6f, 12.8f, 7.8f, 17.4f, 1.2f);
    icon_rect_stroke(pen, 12.2f, 12.8f, 17.4f, 17.4f, 1.2f);
    icon_line(pen, 10, 7.2f, 10, 10);
    icon_polyline(pen, kHierarchyBranches, 1);
}

void branch(const IconPen& pen) {
    icon_ring(pen, 5.6f, 15, 2.2f);
    icon_ring(pen, 14.4f, 5.4f, 2.2f);
    icon_line(pen, 5.6f, 2.6f, 5.6f, 12.8f);
    icon_bezier(pen, 14.4f, 7.6f, 14.4f, 11.8f, 11.6f, 15, 7.8f, 15, 10);
}

void commit(const IconPen& pen) {
    icon_ring(pen, 10, 10, 3);
    icon_line(pen, 2.6f, 10, 7, 10);
    icon_line(pen, 13, 10, 17.4f, 10);
}

void merge(const IconPen& pen) {
    icon_ring(pen, 5.6f, 5, 2.2f);
    icon_ring(pen, 14.4f, 14.6f, 2.2f);
    icon_line(pen, 5.6f, 7.2f, 5.6f, 17.4f);
    icon_bezier(pen, 5.6f, 7.4f, 5.6f, 11.4f, 8.4f, 14.6f, 12.2f, 14.6f, 10);
}

// Two rows of binary digits, a zero and a one each, crossed over.
void digits(const IconPen& pen) {
    icon_rect_stroke_middle(pen, 4.4f, 3, 8, 8.4f, 1.8f);
    icon_polyline(pen, kDigitOne);
    icon_polyline(pen, kDigitOneLower);
    icon_rect_stroke_middle(pen, 12, 11.4f, 15.6f, 16.8f, 1.8f);
}

// Three finder squares and three modules: the code's look without its detail.
void qr_code(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 2.6f, 8.6f, 8.6f, 1.2f);
    icon_rect_stroke(pen, 11.4f, 2.6f, 17.4f, 8.6f, 1.2f);
    icon_rect_stroke(pen, 2.6f, 11.4f, 8.6f, 17.4f, 1.2f);
    icon_filled_rect(pen, 11.4f, 11.4f, 13.8f, 13.8f, 0.4f);
    icon_filled_rect(pen, 15, 15, 17.4f, 17.4f, 0.4f);
    icon_filled_rect(pen, 15, 11.4f, 17.4f, 13.8f, 0.4f);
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
        case IconId::Braces:
            icon_polyline(pen, kBraceLeft, 1.4f);
            icon_polyline(pen, kBraceRight, 1.4f);
            return true;
        case IconId::Brackets:
            icon_polyline(pen, kBracketLeft, 0.8f);
            icon_polyline(pen, kBracketRight, 0.8f);
            return true;
        case IconId::Beetle: beetle(pen); return true;
        case IconId::Chip: chip(pen); return true;
        case IconId::Memory: memory(pen); return true;
        case IconId::HardDrive: hard_drive(pen); return true;
        case IconId::Database: database(pen); return true;
        case IconId::Server: server(pen); return true;
        case IconId::Usb: usb(pen); return true;
        case IconId::Plug: plug(pen); return true;
        case IconId::Route: route(pen); return true;
        case IconId::Wireless: wireless(pen); return true;
        case IconId::WirelessOff: wireless_off(pen); return true;
        case IconId::Broadcast: broadcast(pen); return true;
        case IconId::Hierarchy: hierarchy(pen); return true;
        case IconId::Branch: branch(pen); return true;
        case IconId::Commit: commit(pen); return true;
        case IconId::Merge: merge(pen); return true;
        case IconId::Digits: digits(pen); return true;
        case IconId::QrCode: qr_code(pen); return true;
        case IconId::Webhook: webhook(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
