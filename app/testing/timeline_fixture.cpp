/*
 * Synthesizes an overview analysis from plain formulas, with no audio or randomness, so each run
 * gives the same picture.
 */
#include "app/testing/timeline_fixture.h"

#include <cmath>

namespace veltrane::app_testing {

TrackAnalysis timeline_fixture_analysis() {
    TrackAnalysis analysis;
    analysis.second_passage = Passage{0.12f, 0.30f, -18.4f};
    analysis.loudest_passage = Passage{0.55f, 0.78f, -8.6f};
    analysis.slot_max.resize(kOverviewSlots);
    analysis.slot_rms.resize(kOverviewSlots);
    // Dividing by the slot count less one makes `t` run from 0 to exactly 1. The outro then falls
    // from 0.40 at 0.8 to 0.05 at the end.
    for (int i = 0; i < kOverviewSlots; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kOverviewSlots - 1);
        // Section levels: intro, verse, chorus, outro; a beat every 24 slots makes the chorus peaky.
        const float level = t < 0.1f ? 0.15f : t < 0.32f ? 0.3f : t < 0.55f ? 0.5f : t < 0.8f ? 0.85f : 0.35f * (1.0f - t) / 0.2f + 0.05f;
        const float beat = (i % 24) < 2 ? 1.0f : 0.72f + 0.12f * std::sin(0.9f * static_cast<float>(i));
        // Off the beat the factor stays within 0.60 to 0.84, above the RMS factor's ceiling of
        // about 0.43, so a slot's peak always exceeds its RMS.
        analysis.slot_max[i] = std::fmin(level * beat, 1.0f);
        analysis.slot_rms[i] = 0.45f * level * (0.85f + 0.1f * std::sin(0.31f * static_cast<float>(i)));
    }
    return analysis;
}

}  // namespace veltrane::app_testing
