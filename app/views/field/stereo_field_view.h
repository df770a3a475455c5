#pragma once
// The Image page of the analysis panel. Listening in stereo it shows the vectorscope with its phase fan
// and the stereo-by-frequency field; listening in mono, the three fold-down lanes with the mix's mono level
// change and the fold-down spectrum that marks what is lost. A "Stereo"/"Mono" switch changes what is
// monitored, and a horizontal drag over the scope changes Width. The page keeps nothing between frames:
// edits leave as actions.

#include <array>
#include <span>
#include <string>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "engine/analysis/spectrum_frame.h"
#include "toolkit/geometry.h"
#include "toolkit/ui/response.h"
#include "ui_kit/components/segmented_control.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// Where the page's parts go in its rectangle.
struct FieldPageLayout {
    toolkit::Rect page;
    float divider = 0.0f;         // x of the line between the left and right parts: 46 % across
    toolkit::Rect listen_switch;  // clamp(right part − 16, 100, 192) wide, 28 high, centred over the right part
    toolkit::Rect plot;           // the scope's area, where Width is dragged
    toolkit::Rect scope;          // the largest square centred in the plot area
    toolkit::Rect field;          // the stereo-by-frequency field
    toolkit::Rect lanes;          // the fold-down lanes
    toolkit::Rect spectrum;       // the fold-down spectrum
    bool narrow = false;          // the left part is narrower than 285 points
};

FieldPageLayout field_page_layout(const toolkit::Rect& page);

// Where the page reads its data: the loaded track's analysis when it is usable, else the live view.
struct FieldSource {
    bool offline = false;
    const std::array<BandEnergy, kSpectrumBands>* bands = nullptr;  // never null
};
FieldSource field_source(const StudioView& view);

// "Stereo" and "Mono", with the kit icons 121 and 122 only on a switch at least 170 points wide.
std::array<ui_kit::Segment, 2> listen_segment_items(ui_kit::LanguageCode language, float width);

// The width area as a slider named like parameter Width, with its value.
void width_accessibility_info(toolkit::Ui& ui, const toolkit::Response& response, float width,
                              ui_kit::LanguageCode language);

// The field as an image labelled "Stereo by frequency".
void field_accessibility_info(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language);

// Draws the page into `rect` and appends the user's edits. `phase_record` is this frame's phase histogram
// record (the histogram over 97 direction bins, then its peak hold); an empty one draws no phase fan.
void stereo_field_view(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, UiActions& actions,
                       std::span<const float> phase_record);

}  // namespace veltrane
