#pragma once
// The measurement of one Patch on a comparison source: the source rendered through a fresh chain, with
// the chain's meters, a 360-slot peak envelope and the four tone levels of the processed output.

#include <array>
#include <atomic>
#include <cstdint>

#include "base/result.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/spectrum_frame.h"
#include "engine/api/engine_error.h"
#include "engine/audition/comparison_source.h"

namespace veltrane {

inline constexpr int kReportPeakSlots = 360;
inline constexpr uint64_t kCancelCheckFrames = 1024;

struct MixReport {
    MeterSnapshot meters;
    std::array<float, kReportPeakSlots> peaks{};  // largest |L| or |R| per slot, linear
    std::array<float, kToneBands> tone_levels{};  // dB, power mean over the output's spectra, floored at -120
};

// A measurement stays wanted while the shared generation still equals its request's.
struct CancelToken {
    const std::atomic<uint64_t>& generation;
    uint64_t request = 0;

    bool cancelled() const { return generation.load(std::memory_order_acquire) != request; }
};

// Invalid for a Patch that fails validate_patch or a source without frames; Cancelled when the generation
// moved on (checked every 1,024 frames and once at the end).
Result<MixReport, EngineError> analyse_track(const ComparisonSource& source, const Patch& patch,
                                             const CancelToken& cancel);

}  // namespace veltrane
