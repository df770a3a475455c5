#pragma once
// The four texts at the top and foot of the studio: the status line, the device line, the title line and
// the source label, each in the view's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/text/app_catalog.h"

namespace veltrane {

struct LevelAdjustment;

inline constexpr std::string_view kStatusMeasured = "Measured";

// The translated status. While a job runs: four spaces and its progress as a whole percentage (truncated;
// negative and NaN read 0). A status of exactly "Measured" with a measurement that counts: the target, the
// integrated loudness and the true peak of that measurement.
std::string status_line(LanguageCode language, std::string_view status, std::optional<float> job_progress,
                        const LevelAdjustment* measurement);

// "48.0 kHz": the output rate in kilohertz with one decimal.
std::string output_rate_text(LanguageCode language, uint32_t rate);

// The device rate in kHz and the chain's latency in ms, one decimal each.
std::string device_line(LanguageCode language, uint32_t device_rate);

// The project file's stem when it has a readable one, else the source name, else "Demo"; two spaces and a
// bullet follow when there are unsaved changes.
std::string title_line(LanguageCode language, const std::optional<std::string>& project_path,
                       std::string_view source_name, bool unsaved);

// "Host input" when hosted, "Live input" during live input, else the source name, else "Demo".
std::string source_label(LanguageCode language, bool hosted, bool live, std::string_view source_name);

}  // namespace veltrane
