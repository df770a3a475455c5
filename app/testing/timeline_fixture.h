#pragma once
// A track analysis for the timeline: a 768-frame overview of a song that builds from a quiet intro to a
// loud, peaky chorus and back, with its softer passage at 0.12–0.30 (−18.4 LUFS) and its louder one at
// 0.55–0.78 (−8.6 LUFS). Shared by the tests, the gallery and the benchmarks.

#include "engine/analysis/track_analysis.h"

namespace veltrane::app_testing {

TrackAnalysis timeline_fixture_analysis();

}  // namespace veltrane::app_testing
