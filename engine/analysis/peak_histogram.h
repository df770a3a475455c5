#pragma once
// A histogram of block peak levels in half-dB steps, and the typical peak read from it: the level that
// only the loudest 5 % of the blocks near the programme loudness exceed.

#include <array>
#include <cstdint>

namespace veltrane {

// Counter i counts blocks whose peak rounds to -120 + 0.5·i dB; the two end counters also take everything
// below -120 dB and above +40 dB.
struct PeakHistogram {
    static constexpr int kCounters = 321;
    std::array<uint32_t, kCounters> counters{};
};

// Counts one block of peak `level_db`. A non-finite level is not counted.
void add_peak_to_histogram(PeakHistogram& histogram, double level_db);

// The level exceeded by the loudest 5 % of the blocks lying less than 18 dB below `loudness` (gate never
// below -70 dB), capped at `fallback`. Answers `fallback` when the loudness is not finite or fewer than
// 20 blocks pass the gate.
double typical_peak(const PeakHistogram& histogram, double loudness, double fallback);

}  // namespace veltrane
