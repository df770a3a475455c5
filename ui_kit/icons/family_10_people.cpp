// Family 10: people and messages: bells, tag, hash, sparkle, star, heart, persons, envelope, paper plane,
// speech bubble, flag, medal, flame, light bulb.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

constexpr P kBellBody[] = {{5.5f, 8.5f}, {5.5f, 12.5f}, {3.8f, 14.5f}, {16.2f, 14.5f}, {14.5f, 12.5f}, {14.5f, 8.5f}};
constexpr P kBellOffBody[] = {{5.5f, 8.8f}, {5.5f, 12.5f}, {3.8f, 14.5f}, {12.6f, 14.5f}};
constexpr P kTag[] = {{3.5f, 9.8f}, {3.5f, 3.5f}, {9.8f, 3.5f}, {16.8f, 10.5f}, {10.5f, 16.8f}};
// Five points at radius 7.8 about (10, 10.4), the notches between them at 3.7: plumper than a regular star,
// so it keeps its shape at 16 pixels.
constexpr P kStar[] = {{10.00f, 2.60f},  {12.17f, 7.41f}, {17.42f, 7.99f}, {13.52f, 11.54f}, {14.58f, 16.71f},
                       {10.00f, 14.10f}, {5.42f, 16.71f}, {6.48f, 11.54f}, {2.58f, 7.99f},   {7.83f, 7.41f}};
constexpr P kSparkle[] = {{10, 2.4f},  {11.8f, 8.2f},  {17.6f, 10}, {11.8f, 11.8f},
                          {10, 17.6f}, {8.2f, 11.8f}, {2.4f, 10},  {8.2f, 8.2f}};
// The heart's lobes: circles of radius 3.7 about (6.9, 7.6) and (13.1, 7.6), meeting above the centre at
// (10, 5.58); each runs from the side's lower diagonal over the top to the meeting point.
constexpr float kHeartLobeRadius = 3.7f;
constexpr float kHeartLobeStart = 3.0f * kPi / 4.0f;
constexpr float kHeartLobeEnd = 5.7056771f;
// The person: shoulders below a round head; Users and UserPlus move it 2.6 units left.
constexpr P kShoulders[] = {{4.4f, 17.2f}, {4.4f, 12.4f}, {15.6f, 12.4f}, {15.6f, 17.2f}};
constexpr P kSecondShoulder[] = {{15.4f, 12.4f}, {17.8f, 12.4f}, {17.8f, 17.2f}};
constexpr P kMailFlap[] = {{3.2f, 5.4f}, {10, 10.8f}, {16.8f, 5.4f}};
constexpr P kSend[] = {{17.4f, 2.6f}, {12.2f, 17.2f}, {9.2f, 10.8f}, {2.8f, 7.8f}};
constexpr P kMessage[] = {{2.8f, 3.4f},  {17.2f, 3.4f}, {17.2f, 13.4f}, {8.4f, 13.4f},
                          {4.6f, 16.8f}, {4.6f, 13.4f}, {2.8f, 13.4f}};
constexpr P kFlag[] = {{4.4f, 3.2f}, {16, 3.2f}, {13, 7.4f}, {16, 11.6f}, {4.4f, 11.6f}};
constexpr P kAwardRibbons[] = {{7.2f, 11.6f}, {6, 17.4f}, {10, 15.4f}, {14, 17.4f}, {12.8f, 11.6f}};
constexpr P kFlameCore[] = {{10.2f, 10.6f}, {12.1f, 13.3f}, {11.2f, 14.9f}, {9.2f, 14.9f}, {8.3f, 13.3f}};

// Samples of a cubic curve at t = k / divisions for k = 0 … divisions − 1 (the end is the next piece's start).
void push_curve(IconPoints& out, P p0, P p1, P p2, P p3, int divisions) {
    for (int k = 0; k < divisions; ++k) {
        out.push(icon_curve_point(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(divisions)));
    }
}

void bell(const IconPen& pen) {
    icon_arc(pen, 10, 8.5f, 4.5f, kPi, 2.0f * kPi, 12);
    icon_polyline(pen, kBellBody);
    icon_arc(pen, 10, 14.6f, 1.8f, 0.15f, 2.9916f, 8);
}

void bell_off(const IconPen& pen) {
    icon_arc(pen, 10, 8.5f, 4.5f, -2.2619f, 0, 10);
    icon_line(pen, 14.5f, 8.5f, 14.5f, 11.5f);
    icon_polyline(pen, kBellOffBody);
    icon_arc(pen, 10, 14.6f, 1.8f, 0.15f, 2.9916f, 8);
    icon_line(pen, 3.4f, 3.4f, 16.6f, 16.6f);
}

void tag(const IconPen& pen) {
    icon_closed_outline(pen, kTag);
    icon_dot(pen, 6.8f, 6.8f, 1);
}

void hash(const IconPen& pen) {
    icon_line(pen, 3.6f, 7.4f, 16.4f, 7.4f);
    icon_line(pen, 3.6f, 12.6f, 16.4f, 12.6f);
    icon_line(pen, 8.6f, 3, 7, 17);
    icon_line(pen, 13, 3, 11.4f, 17);
}

void heart(const IconPen& pen) {
    constexpr int kSegments = 11;
    const float step = (kHeartLobeEnd - kHeartLobeStart) / kSegments;
    IconPoints points;
    points.push({10, 16.6f});
    icon_circle_points(points, {6.9f, 7.6f}, kHeartLobeRadius, kHeartLobeStart, step, 0, kSegments);
    // The right lobe is the left one mirrored, walked the other way.
    icon_circle_points(points, {13.1f, 7.6f}, kHeartLobeRadius, kPi - kHeartLobeEnd, step, 1, kSegments);
    icon_closed_outline(pen, points);
}

void person(const IconPen& pen, float shift) {
    icon_ring(pen, 10 + shift, 6.2f, 3.4f);
    icon_polyline(pen, shifted(kShoulders, {shift, 0}), 3);
}

// A second person behind the first: the far side of the head and one shoulder.
void users(const IconPen& pen) {
    person(pen, -2.6f);
    icon_arc(pen, 12.6f, 6.2f, 3.4f, -1.2f, 1.2f, 8);
    icon_polyline(pen, kSecondShoulder, 1.6f);
}

void user_plus(const IconPen& pen) {
    person(pen, -2.6f);
    icon_line(pen, 16, 5.4f, 16, 9.4f);
    icon_line(pen, 14, 7.4f, 18, 7.4f);
}

void mail(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 4, 17.6f, 16);
    icon_polyline(pen, kMailFlap, 0.8f);
}

// The paper plane and its fold.
void send(const IconPen& pen) {
    icon_closed_outline(pen, kSend, 0.6f);
    icon_line(pen, 17.2f, 2.8f, 9.4f, 10.6f);
}

void flag(const IconPen& pen) {
    icon_line(pen, 4.4f, 2.6f, 4.4f, 17.4f);
    icon_closed_outline(pen, kFlag, 0.6f);
}

void award(const IconPen& pen) {
    icon_ring(pen, 10, 7.6f, 4.8f);
    icon_polyline(pen, kAwardRibbons, 0.6f);
}

void flame(const IconPen& pen) {
    IconPoints points;
    push_curve(points, {10.8f, 2.5f}, {15.4f, 5.8f}, {16.4f, 11.2f}, {14.4f, 14.8f}, 12);
    push_curve(points, {14.4f, 14.8f}, {13, 17.2f}, {7, 17.2f}, {5.4f, 14.6f}, 10);
    push_curve(points, {5.4f, 14.6f}, {4, 12.2f}, {4.5f, 9.2f}, {6.5f, 7.2f}, 8);
    points.push({7.7f, 9.6f});
    push_curve(points, {7.7f, 9.6f}, {7.6f, 6.6f}, {8.9f, 4.2f}, {10.8f, 2.5f}, 8);
    icon_closed_outline(pen, points);
    icon_closed_outline(pen, kFlameCore, 0.75f);
}

void lightbulb(const IconPen& pen) {
    IconPoints points;
    points.push({7.6f, 13.4f});
    points.push({7.3f, 11.8f});
    icon_circle_points(points, {10, 8.1f}, 4.7f, 2.4190264f, 4.5867257f / 15.0f, 0, 15);
    points.push({12.7f, 11.8f});
    points.push({12.4f, 13.4f});
    icon_closed_outline(pen, points, 0.5f);
    icon_line(pen, 8, 15.3f, 12, 15.3f);
    icon_line(pen, 8.8f, 17, 11.2f, 17);
}

}  // namespace

bool try_paint_icons_10(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Bell: bell(pen); return true;
        case IconId::BellOff: bell_off(pen); return true;
        case IconId::Tag: tag(pen); return true;
        case IconId::Hash: hash(pen); return true;
        case IconId::Sparkle: icon_closed_outline(pen, kSparkle, 0.6f); return true;
        case IconId::Star: icon_closed_outline(pen, kStar); return true;
        case IconId::Heart: heart(pen); return true;
        case IconId::User: person(pen, 0); return true;
        case IconId::Users: users(pen); return true;
        case IconId::UserPlus: user_plus(pen); return true;
        case IconId::Mail: mail(pen); return true;
        case IconId::Send: send(pen); return true;
        case IconId::Message: icon_closed_outline(pen, kMessage, 1.6f); return true;
        case IconId::Flag: flag(pen); return true;
        case IconId::Award: award(pen); return true;
        case IconId::Flame: flame(pen); return true;
        case IconId::Lightbulb: lightbulb(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
