#pragma once
// The dialogs' labelled progress bar: an optional label and value line above a thin bar whose colour
// follows a tone, drawn by the kit's progress bar body. Callers make one with `new_progress_bar`, adjust
// its fields and show it each frame inside any layout. UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The bar's colour: 0 muted text, 1 accent, 2 success, 3 warning, 4 danger.
enum class ProgressTone : uint8_t { Muted = 0, Accent = 1, Success = 2, Warning = 3, Danger = 4 };

struct ProgressBar {
    std::optional<std::string> label;             // left, above the bar
    std::optional<std::string> value_text;        // replaces the percentage at the right
    std::optional<std::string> accessible_label;  // the name reported for the bar; none: the label
    uint64_t id = 1;                              // never 0
    float fraction = 0.0f;                        // 0 to 1
    float height = 6.0f;
    ProgressTone tone = ProgressTone::Accent;
    bool indeterminate = false;
    bool show_percent = false;
};

// A bar with the salt's id (a text hashing to 0 gets 1) and the fraction clamped to 0..1; a fraction
// that is not finite becomes 0.
ProgressBar new_progress_bar(std::string_view id_salt, float fraction);

// The id a salt's hash gives: the hash itself, or 1 for a hash of 0.
uint64_t progress_bar_id(uint64_t salt_hash);

toolkit::Color32 progress_tone_colour(ProgressTone tone, const KitTheme& theme);

// Draws the bar under the region's id combined with the bar's; returns the bar area's response.
toolkit::Response show_progress_bar(toolkit::Ui& region, const ProgressBar& bar);

}  // namespace veltrane::ui_kit
