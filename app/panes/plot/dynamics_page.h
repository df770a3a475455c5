#pragma once
// The analysis panel's Dynamics and Limit pages: on Dynamics the compressor's transfer plot with its
// threshold, then on both the gain-reduction history of the last seconds with the original and processed
// peaks; on Limit the ceiling as a line the user drags up and down.

#include <cstddef>
#include <string>

#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/geometry.h"
#include "toolkit/ui/response.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// "Gain reduction", four blanks, the reduction (0.0 below 0.05 dB, else U+2212 and its size, one
// decimal in the language's format), a blank and "dB".
std::string gain_reduction_title(ui_kit::LanguageCode language, float reduction_db);

// How many trace points a history `width` points wide shows: 300 below 380, else 600.
size_t history_point_count(float width);

// The time label of grid line k: U+2212, k, a blank and "s".
std::string history_time_label(ui_kit::LanguageCode language, int k);

// The ceiling handle as a slider named "Ceiling" with the ceiling's value, and its events.
void ceiling_accessibility(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language,
                           float ceiling);

// Draws the page for `tab` (kDynamicsTab or kLimitTab) into `rect` and appends the user's edits.
void dynamics_page(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, uint8_t tab, UiActions& actions);

}  // namespace veltrane
