#pragma once
// Studio views over real engine state: the built-in demo clip rendered through the chain, its analysis taps
// drained as the program's frames drain them, so views draw real spectra, waterfall rows, traces and meters.
// Each fixture owns what its view points into.

#include <memory>

#include "app/state/studio_view.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane::app_testing {

struct StudioViewFixture {
    std::unique_ptr<LiveViewState> live;
    std::unique_ptr<TrackAnalysis> analysis;
    std::unique_ptr<TrackAnalysis> reference;
    StudioView view;
};

// The patch the fixtures play: Tone on with Bass +3 dB at 90 Hz, Body −2 dB, Presence +2.5 dB and Air
// +1.5 dB; Contour on with its bands at 40, 55 and 30.
Patch fixture_patch();

// The default Patch at 48 kHz with nothing loaded and no signal: the live view has had none.
StudioViewFixture default_silent();

// `default_silent` with a previewed sound active that locks editing.
StudioViewFixture preview_locked();

// The demo clip playing through the chain for 2.5 s at 48 kHz, drained once per 800 frames (a 60 Hz frame),
// with the fixture patch or the given one.
StudioViewFixture live_playing();
StudioViewFixture live_playing(const Patch& patch);

// The demo clip loaded and analysed (its spectrum pass), not playing: the live view has had no signal.
StudioViewFixture offline_only();

// `offline_only` with live input switched on before any live signal arrived.
StudioViewFixture live_input_on_no_signal();

// `live_playing` with Bypass on.
StudioViewFixture bypass_on();

// `offline_only` with the same clip's analysis loaded as the reference.
StudioViewFixture reference_loaded();

}  // namespace veltrane::app_testing
