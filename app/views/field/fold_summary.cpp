/*
 * Converts each band's left, right and cross energies to stereo and mono levels, and adds up the
 * same mid and total energies to get one level change for the whole mix.
 */
#include "app/views/field/fold_summary.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

// Taking the root first makes 20·log10 right for a power; the 1e-6 floor keeps zero out of the
// logarithm and gives −120 dB.
float fold_level_db(double power) { return static_cast<float>(20.0 * std::log10(std::max(std::sqrt(power), 1e-6))); }

}  // namespace

FoldSummary fold_down_summary(const std::array<BandEnergy, kSpectrumBands>& bands) {
    FoldSummary summary;
    double mid_sum = 0.0;
    double total_sum = 0.0;
    for (size_t k = 0; k < bands.size(); ++k) {
        // Left and right of 1 with a cross term of 1 give mid 1 and side 0, so nothing is lost; a
        // cross term of −1 gives mid 0, and the mono level drops to the floor.
        const double both = (static_cast<double>(bands[k].left) + bands[k].right) / 4.0;
        const double mid = std::max(both + bands[k].cross / 2.0, 0.0);
        const double side = std::max(both - bands[k].cross / 2.0, 0.0);
        summary.bands[k] = {fold_level_db(mid + side), fold_level_db(mid)};
        mid_sum += mid;
        total_sum += mid + side;
    }
    if (total_sum > 1e-10) {
        summary.valid = true;
        // The change is a ratio of energies, so overall loudness cancels out.
        summary.mono_change = fold_level_db(std::clamp(mid_sum / total_sum, 0.0, 1.0));
    }
    return summary;
}

}  // namespace veltrane
