#pragma once
// The Contour tab's overlay on the spectrum plot: the range each of the three dynamic cuts may reach (from
// the patch), the reduction the stage applies now (from the newest meter snapshot), and one draggable
// marker per band that edits the band's amount. Every edit leaves as an audition command.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/plot_scale.h"
#include "core/mixbus/contour_stage.h"
#include "toolkit/paint/mesh.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// The band amounts, in band order (85, 330 and 4,400 Hz).
inline constexpr std::array<ParamId, kContourBandCount> kContourBandParams = {
    ParamId::BassControl, ParamId::LowMidControl, ParamId::HarshnessControl};

// The contour response at the 241 grid frequencies for the three cuts (dB), each mapped on the plot's tone
// axis.
std::vector<toolkit::Vec2> contour_curve_points(const PlotScale& plot, uint32_t rate,
                                                const std::array<float, kContourBandCount>& cuts_db);

// A strip from the baseline (faded(colour, 0.09)) up to the points (the colour).
toolkit::Mesh paint_band_area(const std::vector<toolkit::Vec2>& points, float baseline_y, toolkit::Color32 colour);

// A marker's label: the band's amount while active, else the live cut as a level (0 up to 0.049 dB); from
// 530 points of plot width on, prefixed by the band frequency and three blanks.
std::string contour_marker_label(ui_kit::LanguageCode language, size_t band, bool active, float amount, float cut,
                                 float plot_width);

// Draws the range, the live reduction and the band markers over the plot and handles the markers' drags
// and double clicks; edits are appended to the actions.
void contour_view(toolkit::Ui& ui, const StudioView& view, const PlotScale& plot, UiActions& actions);

}  // namespace veltrane
