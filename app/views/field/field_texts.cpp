/*
 * Builds the translated titles, readouts and hover texts of the stereo field and the mono fold
 * displays. Words go through `page_text` and numbers through the localized formatters, and the
 * pieces are then joined with fixed spaces and line breaks. The functions keep no state, so each
 * text depends only on the language and values passed in.
 */
#include "app/views/field/field_texts.h"

#include <algorithm>
#include <cmath>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "base/numbers.h"
#include "ui_kit/i18n/number_texts.h"

namespace veltrane {
namespace {

// Equal to the silence limit in the field geometry, so a band without spread there also reads 0
// here.
constexpr float kFieldTextSilentEnergy = 1e-16f;

// Takes an amplitude, so callers holding an energy pass its square root. Silence reads −120 dB.
float field_text_level_db(float amplitude) { return 20.0f * std::log10(std::max(amplitude, 1e-6f)); }

std::string level_text(ui_kit::LanguageCode language, float db) {
    return format_level_db(language, db) + " " + page_text(language, "dB");
}

// Borrows the number format of the bass frequency parameter, so a band's frequency is written as
// that control's value is.
std::string frequency_text(ui_kit::LanguageCode language, float hz) {
    return format_parameter_value(language, ParamId::BassFrequency, hz);
}

}  // namespace

// Copies the translation into a string of its own, which callers can append to.
std::string page_text(ui_kit::LanguageCode language, std::string_view key) {
    return std::string(translate_app_text(language, key));
}

float band_centre_frequency(size_t band) {
    return 20.0f * std::pow(1000.0f, (static_cast<float>(band) + 0.5f) / static_cast<float>(kSpectrumBands));
}

std::string stereo_field_title(ui_kit::LanguageCode language, bool offline) {
    std::string title = page_text(language, "Stereo field");
    if (offline) title.append("   \u00B7   ").append(page_text(language, "Original"));
    return title;
}

std::string width_readout(ui_kit::LanguageCode language, float width) {
    return page_text(language, "Width") + "   " +
           format_parameter_value(language, ParamId::Width, width);
}

// No decimals are kept, which suits marks at whole kilohertz: 2000 reads as 2 kHz.
std::string frequency_axis_label(ui_kit::LanguageCode language, float hz) {
    if (hz < 1000.0f) return format_decimal(language, hz, 0) + " " + page_text(language, "Hz");
    return format_decimal(language, hz / 1000.0f, 0) + " " + page_text(language, "kHz");
}

// Works out the shares as `band_field_point` does. Left 1, right 1 and cross 0 read as 0 dB, side
// energy 50 and a mono change of about −3 dB.
std::string field_band_hover_text(ui_kit::LanguageCode language, size_t band, const BandEnergy& energy) {
    const float j = energy.left + energy.right;
    const bool audible = j >= kFieldTextSilentEnergy;
    const float share = audible ? 100.0f * clampf(0.5f - energy.cross / j, 0.0f, 1.0f) : 0.0f;
    const float change = audible ? field_text_level_db(std::sqrt(clampf(energy.cross / j + 0.5f, 0.0f, 1.0f))) : 0.0f;
    std::string text = frequency_text(language, band_centre_frequency(band));
    text.append("   ").append(level_text(language, field_text_level_db(std::sqrt(std::max(j, 0.0f) / 2.0f))));
    text.append("\n").append(page_text(language, "Side energy")).append("    ");
    // The share is clamped to 0 to 100, so the cast to unsigned cannot wrap.
    text.append(ui_kit::format_integer_localized(language, static_cast<uint64_t>(std::lround(share))));
    text.append("\n").append(page_text(language, "Mono change")).append("    ").append(level_text(language, change));
    return text;
}

std::string fold_lanes_hover_text(ui_kit::LanguageCode language, const std::string& title,
                                  const std::optional<studio_kit::FoldFrame>& frame) {
    std::string text = title;
    if (!frame) return text;
    constexpr std::string_view kLanes[3] = {"L", "R", "Mono"};
    // The lane names must stay in the index order of the frame: left, right, mono. The frame holds
    // amplitudes, so no root is taken.
    for (size_t lane = 0; lane < 3; ++lane) {
        text.append("\n").append(page_text(language, kLanes[lane])).append("    ");
        text.append(level_text(language, field_text_level_db((*frame)[lane])));
    }
    return text;
}

std::string fold_band_hover_text(ui_kit::LanguageCode language, std::optional<size_t> band, const FoldBand& levels) {
    if (!band) return page_text(language, "Lost in mono");
    const float s = levels.stereo_db;
    const float m = levels.mono_db;
    std::string change;
    // The stereo test comes first: when both levels are below −100 dB there was nothing to lose,
    // and a dash is shown instead of a cancellation. Otherwise −20 dB in stereo and −26 dB in mono
    // read as −6.
    if (s < -100.0f) {
        change = "\u2014";
    } else if (m < -100.0f) {
        change = page_text(language, "Cancelled out");
    } else {
        change = level_text(language, m - s);
    }
    std::string text = frequency_text(language, band_centre_frequency(*band)) + "    " + change;
    text.append("\n").append(page_text(language, "Stereo")).append("   ").append(level_text(language, s));
    text.append("\n").append(page_text(language, "Mono")).append("   ").append(level_text(language, m));
    return text;
}

std::string mono_change_readout(ui_kit::LanguageCode language, const FoldSummary& summary) {
    if (!summary.valid) return "\u2014";
    if (summary.mono_change < -60.0f) return page_text(language, "Cancelled out");
    // A drop smaller than 0.05 dB, or a rise, reads as zero, so rounding noise does not show up as
    // a change.
    return level_text(language, summary.mono_change > -0.05f ? 0.0f : summary.mono_change);
}

// Uses the same −6 dB limit as the lost bands of the field, and an invalid summary raises no
// warning.
bool mono_change_warns(const FoldSummary& summary) { return summary.valid && summary.mono_change < -6.0f; }

}  // namespace veltrane
