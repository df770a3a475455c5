#pragma once
// The three chips with which the user decides what is heard: the listen mode (Stereo, Mono, Sides, Delta),
// Bypass and Match level, in their compact text-button descriptions, and the texts around them (the gain
// that loudness matching applies and the chips' tooltips). Pure descriptions; UI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/state/studio_view.h"
#include "app/views/common/listen_modes.h"
#include "toolkit/color.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

// The chips' accents, dark theme / light theme.
toolkit::Color32 listen_mode_accent(bool dark);
toolkit::Color32 match_level_accent(bool dark);
toolkit::Color32 bypass_accent(bool dark);

bool loudness_matched(const StudioView& view);

// The compact listen chip: the current mode's name and icon at 12 points, selected unless Stereo, no
// narrower than the widest of the four modes in the region's language and fonts, so it keeps one width
// while the mode changes.
ui_kit::ButtonSpec listen_mode_selector(const toolkit::Ui& region, const StudioView& view);
// The compact Bypass and Match level chips.
ui_kit::ButtonSpec bypass_toggle(const StudioView& view, bool dark);
ui_kit::ButtonSpec match_level_toggle(const StudioView& view, bool dark);

// The minimum width a chip takes from a measurement: a width that is not finite keeps `fallback`, a
// negative one gives 0.
float measured_min_width(float measured, float fallback);

// The gain loudness matching applies, as "+1.5 dB": only while matching is on, Bypass off, the mode not
// Delta and the engine's gain finite.
std::optional<std::string> match_gain_text(const StudioView& view);
// The gain text of `gain_db` in the language: "+" above 0.05, within ±0.05 shown as 0.0.
std::string format_match_gain(ui_kit::LanguageCode language, float gain_db);

// The three chips' compact forms and the gain text of one frame in the region, built once for a bar's fitting
// and its drawing.
struct ListenChips {
    ui_kit::ButtonSpec listen_mode;
    ui_kit::ButtonSpec bypass;
    ui_kit::ButtonSpec match_level;
    std::optional<std::string> gain;  // match_gain_text
};
ListenChips listen_chips(const toolkit::Ui& region, const StudioView& view);

// Bypass: "Resume processing" while on, else "Hear the original".
std::string bypass_tooltip(const StudioView& view);
// Match level: the sentence, with the gain text on a second line when the gain shows outside a badge.
std::string match_level_tooltip(const StudioView& view, bool badge_shown);

}  // namespace veltrane
