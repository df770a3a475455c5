/*
 * Turns a caller's ProgressBar record into the spec and colours the kit's progress bar body draws
 * from. The salt fixes the bar's id when the record is made, and drawing combines that id with the
 * region's, so bars shown in one region need different salts.
 */
#include "ui_kit/dialogs/labelled_progress_bar.h"

#include <cmath>

#include "ui_kit/components/progress_bar.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

uint64_t progress_bar_id(uint64_t salt_hash) { return salt_hash == 0 ? 1 : salt_hash; }

ProgressBar new_progress_bar(std::string_view id_salt, float fraction) {
    ProgressBar bar;
    bar.id = progress_bar_id(toolkit::WidgetId::from_text(id_salt).value());
    // A NaN or an infinity is replaced before progress_fraction sees it.
    bar.fraction = std::isfinite(fraction) ? progress_fraction(fraction) : 0.0f;
    return bar;
}

toolkit::Color32 progress_tone_colour(ProgressTone tone, const KitTheme& theme) {
    switch (tone) {
        case ProgressTone::Muted: return theme.text_muted;
        case ProgressTone::Accent: return theme.accent;
        case ProgressTone::Success: return theme.success;
        case ProgressTone::Warning: return theme.warning;
        case ProgressTone::Danger: return theme.danger;
    }
    // Reached only by a value cast from outside the enumerators.
    return theme.accent;
}

toolkit::Response show_progress_bar(toolkit::Ui& region, const ProgressBar& bar) {
    const KitTheme theme = theme_for_ui(region);
    ProgressBarSpec spec;
    spec.caption = bar.label;
    spec.value_text = bar.value_text;
    spec.accessible_label = bar.accessible_label;
    spec.fraction = bar.fraction;
    spec.height = bar.height;
    spec.indeterminate = bar.indeterminate;
    spec.show_percent = bar.show_percent;
    const ProgressBarColours colours{theme.text, theme.text_muted, progress_tone_colour(bar.tone, theme)};
    return progress_bar_body(region, spec, colours, region.id().child_number(bar.id), theme);
}

}  // namespace veltrane::ui_kit
