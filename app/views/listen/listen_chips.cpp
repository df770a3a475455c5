/*
 * Builds the button descriptions and texts of the listen-mode, Bypass and Match level chips from
 * the studio view, drawing nothing and keeping no state. listen_chips gathers the parts for one
 * frame, and all three chips go through compact_chip for their common font and accent handling.
 * Whether a gain is shown is decided in match_gain_text alone, which both the bundle and the Match
 * level tooltip call, so the two follow one rule. The listen chip needs the region because its
 * width is measured there.
 */
#include "app/views/listen/listen_chips.h"

#include <algorithm>
#include <cmath>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/button_measure.h"
#include "app/views/common/studio_commands.h"
#include "app/views/common/toolbar_buttons.h"
#include "app/views/common/toolkit_adapters.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

using toolkit::Color32;

constexpr float kChipLabelSize = 12.0f;
// Half of the single decimal place shown: a gain nearer to zero than this rounds to 0.0 and must
// carry no sign.
constexpr float kGainSignAbove = 0.05f;

ui_kit::ButtonSpec compact_chip(ui_kit::LanguageCode language, std::string_view key, ui_kit::IconId glyph,
                                bool selected, Color32 accent) {
    ui_kit::ButtonSpec spec = toolbar_spec(language, key, glyph, selected);
    spec.tint = accent;
    spec.icon_colour = accent;
    return set_label_font(std::move(spec), toolkit::FontId{kChipLabelSize, toolkit::proportional_family()});
}

std::optional<float> match_gain(const StudioView& view) {
    if (view.live_view == nullptr) return std::nullopt;
    return view.live_view->current_meters.match_gain;
}

}  // namespace

Color32 listen_mode_accent(bool dark) { return dark ? Color32::from_rgb(0xB7, 0x8F, 0xFF) : Color32::from_rgb(0x67, 0x3F, 0xB7); }
Color32 match_level_accent(bool dark) { return dark ? Color32::from_rgb(0x39, 0xF0, 0xD6) : Color32::from_rgb(0x00, 0x77, 0x6B); }
Color32 bypass_accent(bool dark) { return dark ? Color32::from_rgb(0xFF, 0xC9, 0x53) : Color32::from_rgb(0x94, 0x5E, 0x0F); }

// Bit 0 alone decides: compare values 1 and 3 mean matching is on, 2 means it is off.
bool loudness_matched(const StudioView& view) { return (view.compare & 1u) != 0; }

// The finite test must come first, since infinity would pass through std::max, and so would NaN as
// its first argument. With a fallback of 9, NaN gives 9, -3 gives 0 and 71.5 stays 71.5.
float measured_min_width(float measured, float fallback) {
    if (!std::isfinite(measured)) return fallback;
    return std::max(measured, 0.0f);
}

ui_kit::ButtonSpec listen_mode_selector(const toolkit::Ui& region, const StudioView& view) {
    const bool dark = ui_kit::theme_for_ui(region).dark;
    const ListenModeRow& current = listen_mode_row(view.listen_mode);
    // Selection follows the row that was found, not view.listen_mode, so an unknown mode that
    // falls back to the Stereo row does not look selected.
    ui_kit::ButtonSpec spec = compact_chip(view.language, current.name, current.icon, current.mode != 0,
                                           listen_mode_accent(dark));
    float widest = 0.0f;
    for (const ListenModeRow& row : kListenModes) {
        // Each candidate starts as a copy of the finished chip, so the measured widths differ by
        // label and icon alone.
        ui_kit::ButtonSpec candidate = spec;
        candidate.label = std::string(translate_app_text(view.language, row.name));
        candidate.leading_icon = row.icon;
        const float width = app::text_width(candidate, region);
        if (!std::isfinite(width)) {  // std::max would drop a NaN: hand it on to the rule below
            widest = width;
            break;
        }
        widest = std::max(widest, width);
    }
    spec.min_width = measured_min_width(widest, spec.min_width);
    return spec;
}

ui_kit::ButtonSpec bypass_toggle(const StudioView& view, bool dark) {
    return compact_chip(view.language, "Bypass", ui_kit::IconId::Power, bypass_on(view), bypass_accent(dark));
}

ui_kit::ButtonSpec match_level_toggle(const StudioView& view, bool dark) {
    return compact_chip(view.language, "Match level", ui_kit::IconId::SlidersVertical, loudness_matched(view), match_level_accent(dark));
}

std::string format_match_gain(ui_kit::LanguageCode language, float gain_db) {
    // Flattening small values to zero keeps -0.03 from printing as "-0.0". The plus is added by
    // hand below, while a minus comes with the number: 0.06 gives "+0.1 dB" and -0.06 gives "-0.1
    // dB".
    const float shown = std::fabs(gain_db) < kGainSignAbove ? 0.0f : gain_db;
    return std::string(gain_db > kGainSignAbove ? "+" : "") + format_decimal(language, shown, 1) + " " +
           std::string(translate_app_text(language, "dB"));
}

std::optional<std::string> match_gain_text(const StudioView& view) {
    const std::optional<float> gain = match_gain(view);
    // The test for a missing gain has to stand before the finite test, which dereferences it.
    if (!loudness_matched(view) || bypass_on(view) || view.listen_mode == kListenModeDelta || !gain ||
        !std::isfinite(*gain))
        return std::nullopt;
    return format_match_gain(view.language, *gain);
}

ListenChips listen_chips(const toolkit::Ui& region, const StudioView& view) {
    const bool dark = ui_kit::theme_for_ui(region).dark;
    // The values fill ListenChips by position, so they must keep the order of its fields.
    return {listen_mode_selector(region, view), bypass_toggle(view, dark), match_level_toggle(view, dark),
            match_gain_text(view)};
}

std::string bypass_tooltip(const StudioView& view) {
    return std::string(translate_app_text(view.language, bypass_on(view) ? "Resume processing" : "Hear the original"));
}

std::string match_level_tooltip(const StudioView& view, bool badge_shown) {
    std::string tooltip(
        translate_app_text(view.language, "Match playback volume when comparing. Export level stays the same."));
    const std::optional<std::string> gain = match_gain_text(view);
    if (gain && !badge_shown) tooltip += "\n" + *gain;
    return tooltip;
}

}  // namespace veltrane
