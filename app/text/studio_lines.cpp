/*
 * Composes the studio's short status and title texts from translated words and localised numbers.
 * Every fixed word goes through the catalogue, while project and source names are shown as given.
 * Each function is a chain of fallbacks in which the first case that applies decides the text, so
 * the order of the tests is the priority.
 */
#include "app/text/studio_lines.h"

#include <algorithm>
#include <filesystem>

#include "app/text/studio_numbers.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "engine/jobs/offline_render.h"

namespace veltrane {
namespace {

constexpr std::string_view kWideGap = "    ";
constexpr std::string_view kSeparator = "    \u00B7    ";
// The chain's fixed latency in samples.
constexpr double kChainLatencyFrames = 384.0;

std::string translated(LanguageCode language, std::string_view key) {
    return std::string(translate_app_text(language, key));
}

// A target of −14 with −14.2 integrated and a −1 true peak reads "Target  -14 LUFS    ·
// Measured  -14.2 LUFS    ·    -1.0 dBTP" in English. The target is rounded to a whole number; the
// measured levels keep one decimal and turn into the minus-infinity text at or below −100.
std::string measured_line(LanguageCode language, const LevelAdjustment& measurement) {
    const std::string lufs = translated(language, "LUFS");
    std::string line = translated(language, "Target");
    line += "  " + format_decimal(language, measurement.target, 0) + " " + lufs;
    line += kSeparator;
    line += translated(language, kStatusMeasured);
    line += "  " + format_level_db(language, measurement.snapshot.integrated) + " " + lufs;
    line += kSeparator;
    line += format_level_db(language, measurement.snapshot.true_peak) + " " + translated(language, "dBTP");
    return line;
}

}  // namespace

std::string status_line(LanguageCode language, std::string_view status, std::optional<float> job_progress,
                        const LevelAdjustment* measurement) {
    // A running job comes first: even a "Measured" status shows progress, not the measurement.
    // 0.999 reads 99%, so 100% appears only once the progress reaches 1.
    if (job_progress) {
        const auto percent = saturating_cast<uint32_t>(double{*job_progress} * 100.0);  // truncates
        return translated(language, status) + std::string(kWideGap) + format_percent(language, percent);
    }
    if (status == kStatusMeasured && measurement != nullptr) return measured_line(language, *measurement);
    return translated(language, status);
}

std::string output_rate_text(LanguageCode language, uint32_t rate) {
    return format_decimal(language, static_cast<float>(rate / 1000.0), 1) + " " + translated(language, "kHz");
}

std::string device_line(LanguageCode language, uint32_t device_rate) {
    // 384 frames at 48000 Hz are 8.0 ms. The floor of 1 keeps a rate of 0 from dividing by zero.
    const double latency_ms = kChainLatencyFrames * 1000.0 / std::max(device_rate, 1u);
    return output_rate_text(language, device_rate) + std::string(kSeparator) +
           format_decimal(language, static_cast<float>(latency_ms), 1) + " " + translated(language, "ms");
}

std::string title_line(LanguageCode language, const std::optional<std::string>& project_path,
                       std::string_view source_name, bool unsaved) {
    std::string title;
    if (project_path) title = std::filesystem::path(*project_path).stem().string();
    // A stem that is not valid UTF-8 is dropped here, before it can reach the text drawing, and
    // the next line then falls back to the source name.
    if (!project_path || !is_valid_utf8(title)) title.clear();
    if (title.empty()) title = source_name.empty() ? translated(language, "Demo") : std::string(source_name);
    if (unsaved) title += "  \u2022";
    return title;
}

// Hosted wins over live, and both win over a loaded source's name.
std::string source_label(LanguageCode language, bool hosted, bool live, std::string_view source_name) {
    if (hosted) return translated(language, "Host input");
    if (live) return translated(language, "Live input");
    if (!source_name.empty()) return std::string(source_name);
    return translated(language, "Demo");
}

}  // namespace veltrane
