/*
 * Describes the two chips in one table and derives their passage, look and width from it. Each row
 * holds a pointer to a member of the analysis, so the same loop serves both passages and skips
 * those the analysis lacks. Nothing is drawn here; passage_chips_width builds the same button spec
 * that passage_chip_button gives its callers, so the measured font and icon match it.
 */
#include "app/views/timeline/passage_chips.h"

#include "app/text/app_catalog.h"
#include "app/views/common/button_measure.h"
#include "app/views/common/toolkit_adapters.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::app {

namespace {
// The width of an icon chip: the medium button's square.
constexpr float kIconChipWidth = 28.0f;
constexpr float kChipLabelSize = 12.0f;
}  // namespace

const std::array<PassageRow, 2> kPassageRows{{
    {&TrackAnalysis::second_passage, "Quiet", ui_kit::IconId::VolumeLow, toolkit::Color32::from_rgb(0xB7, 0x8F, 0xFF),
     toolkit::Color32::from_rgb(0x67, 0x3F, 0xB7), toolkit::Color32::from_rgb(0xB7, 0x8F, 0xFF), "Play a softer passage"},
    {&TrackAnalysis::loudest_passage, "Loud", ui_kit::IconId::VolumeHigh, toolkit::Color32::from_rgb(0xFF, 0x74, 0x45),
     toolkit::Color32::from_rgb(0xBA, 0x3F, 0x18), toolkit::Color32::from_rgb(0xFF, 0x74, 0x45), "Play a louder passage"},
}};

std::optional<Passage> row_passage(const PassageRow& row, const TrackAnalysis* analysis) {
    if (analysis == nullptr) return std::nullopt;
    // The member access binds tighter than `->*`, so the row's member pointer is read first and
    // then applied to the analysis.
    return analysis->*row.passage;
}

bool passage_is_active(const std::optional<Passage>& passage, const std::optional<Passage>& selection) {
    // Both must be present: comparing the optionals directly would call two empty ones equal and
    // mark a missing passage as active when nothing is selected.
    return passage && selection && *passage == *selection;
}

ui_kit::ButtonSpec passage_chip_button(std::string_view label, ui_kit::IconId icon, toolkit::Color32 colour) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(label);
    spec.size = ui_kit::ControlSize::Medium;
    spec.leading_icon = icon;
    spec.icon_colour = colour;
    spec.tint = colour;
    return set_label_font(std::move(spec), toolkit::FontId{kChipLabelSize, toolkit::proportional_family()});
}

float passage_chips_width(const toolkit::Ui& region, const StudioView& view, bool icon_form) {
    if (view.analysis == nullptr) return 0.0f;
    const bool dark = ui_kit::theme_for_ui(region).dark;
    const float spacing = region.style().spacing.item_spacing.x;
    float width = 0.0f;
    for (const PassageRow& row : kPassageRows) {
        if (!row_passage(row, view.analysis)) continue;
        const float chip =
            icon_form ? kIconChipWidth
                      : text_width(passage_chip_button(translate_app_text(view.language, row.label), row.icon,
                                                       dark ? row.dark_colour : row.light_colour),
                                   region);
        // Spacing is added after the last chip too. With 8 points of spacing, two icon chips take
        // 2 × (28 + 8) = 72.
        width += chip + spacing;
    }
    return width;
}

}  // namespace veltrane::app
