#pragma once
// The texts of the stereo field and fold-down page: titles, readouts and the hover texts of the field,
// the lanes and the fold-down spectrum, each in the UI language with its number formats.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/views/field/fold_summary.h"
#include "engine/analysis/spectrum_frame.h"
#include "studio_kit/components/analysis/fold_lanes.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// The catalogue's text for `key` in the language, as an owned string.
std::string page_text(ui_kit::LanguageCode language, std::string_view key);

// 20 · 1000^((k + 0.5) / 48) Hz.
float band_centre_frequency(size_t band);

// "Stereo field", joined to "Original" by "   ·   " when the offline analysis is shown.
std::string stereo_field_title(ui_kit::LanguageCode language, bool offline);

// "Width" and the Width value, three spaces apart.
std::string width_readout(ui_kit::LanguageCode language, float width);

// A frequency axis label: whole Hz below 1,000, else whole kHz, with the unit after a space.
std::string frequency_axis_label(ui_kit::LanguageCode language, float hz);

// The frequencies the field's and the fold-down's axes label, a third of the 20 Hz to 20 kHz axis apart.
inline constexpr std::array<float, 4> kLabelledHz = {20.0f, 200.0f, 2000.0f, 20000.0f};

// The field's hover text for band k with energies (left, right, cross): frequency and level, the side
// energy share, the band's level change in mono; three lines.
std::string field_band_hover_text(ui_kit::LanguageCode language, size_t band, const BandEnergy& energy);

// The lanes' hover text: the title, then one line per lane (L, R, Mono) with the hovered frame's peak.
std::string fold_lanes_hover_text(ui_kit::LanguageCode language, const std::string& title,
                                  const std::optional<studio_kit::FoldFrame>& frame);

// The spectrum's hover text for a hovered band (frequency and change, stereo level, mono level), else
// "Lost in mono".
std::string fold_band_hover_text(ui_kit::LanguageCode language, std::optional<size_t> band, const FoldBand& levels);

// The mix's mono change: an em dash for an invalid summary, "Cancelled out" below −60 dB, else the
// change (0 above −0.05 dB) in dB.
std::string mono_change_readout(ui_kit::LanguageCode language, const FoldSummary& summary);

// True when the readout warns: a valid summary losing more than 6 dB.
bool mono_change_warns(const FoldSummary& summary);

}  // namespace veltrane
