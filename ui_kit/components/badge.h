#pragma once
// The kit's badge: a small tinted pill with a short text that marks a state (a version, a readiness, a
// warning) beside a heading or in a dialog row. It does not react to the pointer and keeps no state.
// UI thread.
#include <cstdint>
#include <string>

#include "toolkit/geometry.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class BadgeKind : uint8_t { Neutral = 0, Accent = 1, Success = 2, Warning = 3, Danger = 4 };

struct BadgeSpec {
    std::string text;
    BadgeKind kind = BadgeKind::Neutral;
};

// The kind's theme colour.
toolkit::Color32 badge_colour(BadgeKind kind, const KitTheme& theme);

// The pill around a text of this size: 7 points either side, 3 above and below, at least 20 high, in
// whole points.
toolkit::Vec2 badge_size(toolkit::Vec2 text_size);

// How far the text is moved down from exact centring so its first line sits optically centred: half the
// text height less the first line's middle, within ±1.5 points.
float badge_optical_shift(float text_height, float first_line_middle);

toolkit::Response show_badge(toolkit::Ui& region, const BadgeSpec& spec);

}  // namespace veltrane::ui_kit
