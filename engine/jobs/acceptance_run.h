#pragma once
// The window-less check of the engine: render the built-in demo clip through the chain with factory preset 0,
// check the result, and write "preview.f32le" (the raw render) and "report.json" into a folder, so another
// program can read both.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "core/mixbus/meter_snapshot.h"
#include "engine/tracks/track.h"

namespace veltrane {

struct AcceptanceReport {
    uint64_t frames = 0;
    uint32_t sample_rate = 0;
    float integrated_lufs = 0.0f;
    float peak = 0.0f;  // the largest |sample| of the render
    float true_peak_dbtp = 0.0f;
};

inline constexpr const char* kInvalidStereoMix = "Invalid stereo mix";

// The report of a render of `expected_frames` frames, or none when the output is not an audible, finite,
// full-length stereo mix with a true peak at or below 0 dBTP.
std::optional<AcceptanceReport> check_acceptance_render(const Track& rendered, const MeterSnapshot& snapshot,
                                                        std::size_t expected_frames);

// The report as pretty JSON with its keys in byte order, without a final line feed.
std::string acceptance_report_json(const AcceptanceReport& report);

// Runs the whole check into `output_directory`, replacing earlier outputs there. Answers the report's text,
// or the message of what failed; "report.json" appears only after "preview.f32le" is complete.
Result<std::string, std::string> run_acceptance_smoke(const std::string& output_directory);

}  // namespace veltrane
