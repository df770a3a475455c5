#pragma once
// The real-time renderer: what the user hears. On the audio callback it takes the newest settings, follows
// seeks, pause ramps, loops and the end of the track, runs every frame through its own chain and feeds the
// analysis taps and the shared playhead. Nothing in render_block allocates, frees, locks or waits.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/stereo_frame.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/playback/render_link.h"
#include "engine/tracks/passage.h"
#include "engine/tracks/track.h"

namespace veltrane {

// Where one pass over the track stands.
struct PlayCursor {
    uint64_t position = 0;       // the next frame to read
    uint64_t segment_start = 0;  // where this pass began (each seek and loop wrap); the playhead never shows less
    uint64_t range_start = 0;    // the part of the track that plays: the whole track or the selection
    uint64_t range_end = 0;
    float fade_gain = 0.0f;      // the fade-in envelope, 0..1
};

// The cursor being faded out while a soft seek crossfades to the new one.
struct Crossfade {
    PlayCursor previous;
    uint64_t done = 0;  // crossfade frames produced
};

struct TrackPlayback {
    SharedTrack track;
    PlayCursor cursor;
    uint64_t crossfade_length = 1;       // max(rate / 100, 1): 10 ms
    uint64_t meter_reset_countdown = 0;  // frames until the meters reset after a seek; 0 = none pending
    uint64_t tail_count = 0;             // silent frames emitted after the range end
    float fade_step = 1.0f;              // 1 / max(0.004 × rate, 1): a 4 ms ramp
    std::optional<Crossfade> crossfade;
};

struct Renderer {
    std::optional<TrackPlayback> playback;  // absent: the source is live input
    std::optional<float> pending_seek;      // a position fraction
    RenderLinkReader link;
    MixbusProcessor processor;
    ScopeTapState scope;
    RenderSettings settings;
    float output_gain = 0.0f;
    float output_gain_step = 1.0f;  // 1 / (0.004 × rate)
    bool ended = false;             // a non-looping track has played to its end
};

// `track`, when given, is already at `rate`; without one the renderer processes live input.
std::unique_ptr<Renderer> create_renderer(uint32_t rate, SharedTrack track, RenderLinkReader link,
                                          std::shared_ptr<AnalysisTaps> taps);

// A fresh cursor at `start` (a fraction of the track) within the selection, or the whole track; a start
// outside the range begins at the range start.
TrackPlayback init_playback_cursor(SharedTrack track, uint32_t rate, const std::optional<Passage>& selection,
                                   float start);

// Hard (the output is silent): replaces the cursor. Soft: crossfades from the current cursor to the new one,
// and refuses (false, nothing changed) while a crossfade is still running.
bool seek_renderer(Renderer& renderer, const std::optional<Passage>& selection, float position, bool hard);

// The next frame of the track source, faded at the range edges and crossfaded after a soft seek; none once a
// non-looping range has ended and the chain's latency has been flushed with silence.
std::optional<StereoFrame> next_source_frame(Renderer& renderer, bool loop);

// The fraction of the track heard now, allowing for the chain's latency.
float playhead_fraction(const Renderer& renderer, bool ended);

// On entry the slices hold live input when the source is live input; on return they hold the output.
// Only min(len(left), len(right)) frames are touched.
void render_block(Renderer& renderer, std::span<float> left, std::span<float> right);

}  // namespace veltrane
