#include "engine/analysis/peak_histogram.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

// The counter whose level is nearest to `level_db`, halves rounded away from zero.
int counter_index(double level_db) {
    const double nearest = std::round((level_db + 120.0) * 2.0);
    return std::clamp(saturating_cast<int>(nearest), 0, PeakHistogram::kCounters - 1);
}

double counter_level(int index) { return -120.0 + 0.5 * index; }

}  // namespace

void add_peak_to_histogram(PeakHistogram& histogram, double level_db) {
    if (!std::isfinite(level_db)) return;
    ++histogram.counters[static_cast<size_t>(counter_index(level_db))];
}

double typical_peak(const PeakHistogram& histogram, double loudness, double fallback) {
    if (!std::isfinite(loudness)) return fallback;
    const int start = counter_index(std::max(loudness - 18.0, -70.0));
    const auto& counters = histogram.counters;

    uint64_t gated = 0;
    for (int i = start; i < PeakHistogram::kCounters; ++i) gated += counters[static_cast<size_t>(i)];
    if (gated < 20) return fallback;

    // Walk down from the top until more than the loudest 5 % lie at or above the counter. The walk stops at
    // `start` at the latest, since all `gated` blocks lie at or above it and gated > gated / 20.
    const uint64_t loudest_share = gated / 20;
    int i = PeakHistogram::kCounters - 1;
    uint64_t running = counters[static_cast<size_t>(i)];
    while (running <= loudest_share) running += counters[static_cast<size_t>(--i)];
    return std::min(counter_level(i), fallback);
}

}  // namespace veltrane
