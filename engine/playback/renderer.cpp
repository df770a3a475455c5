/*
 * Fills audio blocks from a track, or from the block's own input when there is no track.
 * render_block first takes new settings and transport requests, then walks the frames:
 * next_source_frame reads the cursor and mixes in a running crossfade, and the results gather in a
 * PendingRun that flush_run sends through the mixbus processor. Jumps are hard when the output is
 * silent and crossfaded otherwise. Pausing ramps output_gain down to zero, and only then does the
 * processor rest.
 */
#include "engine/playback/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/numbers.h"

namespace veltrane {
namespace {

// The range a selection covers, or the whole track, and the frame a fraction points at within it.
PlayCursor cursor_at(uint64_t frames, const std::optional<Passage>& selection, float start) {
    PlayCursor cursor;
    if (selection) {
        const FrameRange range = passage_frame_index(*selection, frames);
        cursor.range_start = range.first;
        cursor.range_end = range.end;
    } else {
        cursor.range_end = frames;
    }
    // The fraction is of the whole track, even with a selection. In a track of 1000 frames 0.5
    // means frame 500; if the range is 600 to 800, that lies outside and the cursor goes to 600. A
    // fraction of 1 without a selection gives 1000, one past the last frame, so it goes to the
    // start.
    const uint64_t target = saturating_cast<uint64_t>(std::round(start * static_cast<float>(frames)));
    cursor.position = cursor.range_start <= target && target < cursor.range_end ? target : cursor.range_start;
    cursor.segment_start = cursor.position;
    return cursor;
}

// One frame of a cursor: faded in after a jump and out over the last 4 ms before the range end; silent
// once past it.
StereoFrame read_cursor(PlayCursor& cursor, const Track& track, float fade_step) {
    // The position advances past the range end too, which lets the playhead run on to the end
    // while the silent tail plays.
    const uint64_t p = cursor.position++;
    if (p >= cursor.range_end) return {};
    const float before = cursor.fade_gain;
    cursor.fade_gain = std::min(cursor.fade_gain + fade_step, 1.0f);
    StereoFrame sample;
    if (p < track.frames()) {
        const std::span<const float> samples = track.samples();
        sample = {samples[2 * p], samples[2 * p + 1]};
    }
    // At 48000 Hz fade_step is 1/192, so the last 192 frames fall from 1 to 1/192, the gain of the
    // final frame.
    const float edge = static_cast<float>(cursor.range_end - p) * fade_step;
    const float gain = std::isnan(before) ? edge : std::min(before, edge);
    return {sample.left * gain, sample.right * gain};
}

void push_meter_snapshot(Renderer& renderer) {
    const MeterSnapshot snapshot = meter_snapshot(renderer.processor);
    renderer.scope.taps->meters.push(&snapshot, 1);
}

// Step 1 of a block: the newest settings, and the seek or range change a new selection asks for.
void take_new_settings(Renderer& renderer) {
    // Copied before receive overwrites renderer.settings, so that the old and new selections can
    // be compared below.
    const std::optional<Passage> previous = renderer.settings.selection;
    if (!renderer.link.mailbox.receive(renderer.settings)) return;
    const RenderSettings& settings = renderer.settings;
    set_target_patch(renderer.processor, settings.patch);
    set_monitoring(renderer.processor, settings.compare != 0, settings.listen_mode);

    const std::optional<Passage>& current = settings.selection;
    // Only a changed selection restarts playback; a new patch or listen mode alone leaves the
    // position as it is.
    if (current && (!previous || current->start != previous->start || current->end != previous->end ||
                    current->loudness != previous->loudness)) {
        renderer.pending_seek = current->start;
    } else if (!current && previous) {
        // Dropping the selection keeps the sound running where it is: the range widens to the
        // whole track, and a waiting jump is cancelled.
        renderer.pending_seek.reset();
        if (renderer.playback) {
            PlayCursor& cursor = renderer.playback->cursor;
            cursor.range_start = 0;
            cursor.range_end = renderer.playback->track->frames();
        }
    }
}

// Carries out the pending seek; false when a running crossfade makes it wait.
bool apply_pending_seek(Renderer& renderer, bool hard) {
    if (renderer.playback) {
        // On false the pending seek stays set, and render_block tries again at the next frame
        // until the crossfade has finished.
        if (!seek_renderer(renderer, renderer.settings.selection, *renderer.pending_seek, hard)) return false;
        if (hard) prepare_mixbus_processor(renderer.processor);
    }
    renderer.ended = false;
    renderer.pending_seek.reset();
    return true;
}

void store_playhead(Renderer& renderer) {
    if (renderer.playback) renderer.link.transport->playhead.store(playhead_fraction(renderer, renderer.ended));
}

// Frames of the device block waiting for the chain, with the output gain each will take. The chain runs
// over them as one block, so per-frame work that touches the processor (a seek, a meter reset) and every
// frame it skips flush the run first.
constexpr std::size_t kRunCapacity = 64;
// Only the first `count` entries of the arrays hold values, and `first` is set when a run gets its
// first frame.
struct PendingRun {
    std::size_t first = 0;  // index in the device block of the first frame
    std::size_t count = 0;
    std::array<StereoFrame, kRunCapacity> input;
    std::array<StereoFrame, kRunCapacity> output;
    std::array<float, kRunCapacity> gains;
};

// The untyped pointer is the renderer.scope that flush_run passes along with this function.
void tap_frame(void* scope, const MixbusProcessor& processor, std::size_t) {
    tap_scope_frame(*static_cast<ScopeTapState*>(scope), processor);
}

void flush_run(Renderer& renderer, PendingRun& run, std::span<float> left, std::span<float> right) {
    if (run.count == 0) return;
    process_monitored_block(renderer.processor, std::span(run.input.data(), run.count),
                            std::span(run.output.data(), run.count), {tap_frame, &renderer.scope});
    // The gain is applied behind the chain, so the chain's input stays at full level while a pause
    // or start ramps the output.
    for (std::size_t k = 0; k < run.count; ++k) {
        left[run.first + k] = run.output[k].left * run.gains[k];
        right[run.first + k] = run.output[k].right * run.gains[k];
    }
    run.count = 0;
}

}  // namespace

TrackPlayback init_playback_cursor(SharedTrack track, uint32_t rate, const std::optional<Passage>& selection,
                                   float start) {
    TrackPlayback playback;
    // The cursor needs the frame count, so it is made before `track` is moved away.
    playback.cursor = cursor_at(track->frames(), selection, start);
    playback.track = std::move(track);
    // A hundredth of a second, 480 frames at 48000 Hz. The minimum of 1 keeps the division by this
    // length in next_source_frame defined at very low rates.
    playback.crossfade_length = std::max<uint64_t>(rate / 100, 1);
    playback.fade_step = 1.0f / std::max(0.004f * static_cast<float>(rate), 1.0f);
    return playback;
}

std::unique_ptr<Renderer> create_renderer(uint32_t rate, SharedTrack track, RenderLinkReader link,
                                          std::shared_ptr<AnalysisTaps> taps) {
    // Both values come out of `link` before it is moved into the renderer; the rate is likewise
    // stored before `taps` is moved.
    const RenderSettings initial = link.initial;
    const float start = link.transport->playhead.load();
    taps->rate.store(rate);
    auto renderer = std::unique_ptr<Renderer>(new Renderer{
        .playback = std::nullopt,
        .pending_seek = std::nullopt,
        .link = std::move(link),
        .processor = create_mixbus_processor(rate, initial.patch),
        .scope = create_scope_tap_state(std::move(taps), rate),
        .settings = initial,
        .output_gain = 0.0f,
        .output_gain_step = 1.0f / (0.004f * static_cast<float>(rate)),
        .ended = false,
    });
    set_monitoring(renderer->processor, initial.compare != 0, initial.listen_mode);
    if (track) renderer->playback = init_playback_cursor(std::move(track), rate, initial.selection, start);
    return renderer;
}

// Needs a loaded track. A hard seek replaces the cursor, drops any crossfade and succeeds at once.
// A soft one keeps the old cursor as the crossfade's fading side, and returns false without
// changing anything if a crossfade is already running.
bool seek_renderer(Renderer& renderer, const std::optional<Passage>& selection, float position, bool hard) {
    TrackPlayback& playback = *renderer.playback;
    const PlayCursor target = cursor_at(playback.track->frames(), selection, position);
    if (hard) {
        playback.cursor = target;
        playback.tail_count = 0;
        playback.crossfade.reset();
        playback.meter_reset_countdown = 0;
        return true;
    }
    if (playback.crossfade) return false;
    playback.crossfade = Crossfade{.previous = playback.cursor, .done = 0};
    playback.cursor = target;
    // The crossfade already brings the new position in, so the cursor's own fade-in is skipped;
    // with both, the sound would dip.
    playback.cursor.fade_gain = 1.0f;
    playback.tail_count = 0;
    // The reset waits until the crossfade has been read and its last frame has also had time to
    // pass the chain's latency.
    playback.meter_reset_countdown = playback.crossfade_length + MIXBUS_LATENCY;
    return true;
}

std::optional<StereoFrame> next_source_frame(Renderer& renderer, bool loop) {
    TrackPlayback& playback = *renderer.playback;
    PlayCursor& cursor = playback.cursor;
    if (cursor.position >= cursor.range_end) {
        if (loop) {
            // segment_start moves along with the position, so the playhead stays within the new
            // pass instead of reaching back before it.
            cursor.position = cursor.segment_start = cursor.range_start;
            cursor.fade_gain = 0.0f;
            // While a crossfade runs, the end is not counted: read_cursor returns silence for the
            // new side until the old one has faded out.
            playback.tail_count = 0;
        } else if (!playback.crossfade) {
            // The silent tail flushes the chain's latency before the end is reported.
            if (playback.tail_count == MIXBUS_LATENCY) return std::nullopt;
            ++playback.tail_count;
        }
    }
    const StereoFrame fresh = read_cursor(cursor, *playback.track, playback.fade_step);
    if (!playback.crossfade) return fresh;

    Crossfade& crossfade = *playback.crossfade;
    const StereoFrame old = read_cursor(crossfade.previous, *playback.track, playback.fade_step);
    ++crossfade.done;
    const float t = static_cast<float>(crossfade.done) / static_cast<float>(playback.crossfade_length);
    // A smooth curve from 0 to 1, flat at both ends. With 480 frames, frame 120 gives t = 0.25 and
    // w = 2.5 * 0.0625 = 0.156, and frame 240 gives 0.5. At the last frame w is 1, so removing the
    // crossfade makes no step.
    const float w = (3.0f - 2.0f * t) * t * t;
    if (crossfade.done >= playback.crossfade_length) playback.crossfade.reset();
    return StereoFrame{old.left + (fresh.left - old.left) * w, old.right + (fresh.right - old.right) * w};
}

float playhead_fraction(const Renderer& renderer, bool ended) {
    const TrackPlayback& playback = *renderer.playback;
    const PlayCursor& cursor = playback.cursor;
    const auto frames = static_cast<float>(playback.track->frames());
    if (ended) return static_cast<float>(cursor.range_start) / frames;
    // What is heard lags the read position by the chain's latency. Just after a jump the
    // subtraction would point before the target, so the result is held at segment_start.
    uint64_t p = cursor.position < MIXBUS_LATENCY ? 0 : cursor.position - MIXBUS_LATENCY;
    p = std::min(std::max(p, cursor.segment_start), cursor.range_end);
    return static_cast<float>(p) / frames;
}

void render_block(Renderer& renderer, std::span<float> left, std::span<float> right) {
    const std::size_t count = std::min(left.size(), right.size());
    TransportState& transport = *renderer.link.transport;
    AnalysisTaps& taps = *renderer.scope.taps;

    take_new_settings(renderer);
    // A transport seek overrides a restart asked for by a new selection.
    if (const std::optional<float> seek = transport.take_seek_request()) renderer.pending_seek = *seek;
    // The exchange consumes the request, and the snapshot pushed here shows the cleared meters
    // before this block adds to them.
    if (taps.loudness_reset_request.exchange(false)) {
        reset_meters(renderer.processor);
        push_meter_snapshot(renderer);
    }

    // Read once, so a button pressed during the block takes effect from the next one.
    const bool playing = transport.playing.load() != 0;
    if (!playing && renderer.output_gain == 0.0f) {
        // Paused: seeks apply at once and the chain rests.
        if (renderer.pending_seek) apply_pending_seek(renderer, true);
        std::fill_n(left.begin(), count, 0.0f);
        std::fill_n(right.begin(), count, 0.0f);
        store_playhead(renderer);
        return;
    }
    // Play pressed after the end starts again from the range start.
    if (playing && renderer.ended && !renderer.pending_seek) renderer.pending_seek = 0.0f;

    const bool loop = renderer.settings.selection.has_value() || renderer.settings.repeat != 0;
    PendingRun run;
    for (std::size_t i = 0; i < count; ++i) {
        // During a pause's fade-out the seek waits for silence and is then done hard. While
        // playing it is done hard only if the gain is still zero, otherwise as a crossfade. This
        // comes before the check of `ended`, because applying the seek clears that flag.
        if (renderer.pending_seek && (playing || renderer.output_gain == 0.0f)) {
            flush_run(renderer, run, left, right);
            apply_pending_seek(renderer, renderer.output_gain == 0.0f);
        }
        // Also reached in mid-block, once the track has ended or the pause ramp has arrived at
        // zero.
        if (renderer.ended || (!playing && renderer.output_gain == 0.0f)) {
            flush_run(renderer, run, left, right);
            left[i] = right[i] = 0.0f;
            continue;
        }

        // Without a track this input goes through the chain. A flush writes only to frames already
        // read, so working in place loses nothing.
        StereoFrame frame{left[i], right[i]};
        if (renderer.playback) {
            TrackPlayback& playback = *renderer.playback;
            if (playback.meter_reset_countdown != 0 && --playback.meter_reset_countdown == 0) {
                // Frames gathered so far must be measured before the reset, not after it.
                flush_run(renderer, run, left, right);
                reset_meters(renderer.processor);
            }
            const std::optional<StereoFrame> source = next_source_frame(renderer, loop);
            if (!source) {
                flush_run(renderer, run, left, right);
                // `playing` keeps its old value for this block; it is `ended` that silences the
                // remaining frames.
                transport.playing.store(0);
                renderer.ended = true;
                renderer.output_gain = 0.0f;
                left[i] = right[i] = 0.0f;
                continue;
            }
            frame = *source;
        }

        const float step = playing ? renderer.output_gain_step : -renderer.output_gain_step;
        // The clamp lands on exactly 0, which the comparisons with 0.0f above depend on.
        renderer.output_gain = clampf(renderer.output_gain + step, 0.0f, 1.0f);
        if (run.count == 0) run.first = i;
        run.input[run.count] = frame;
        run.gains[run.count] = renderer.output_gain;
        if (++run.count == kRunCapacity) flush_run(renderer, run, left, right);
    }
    // Sends the remainder: an uninterrupted block of 100 frames leaves 36 after the first run of
    // 64. It has to come before the snapshot, which would otherwise miss them.
    flush_run(renderer, run, left, right);

    push_meter_snapshot(renderer);
    store_playhead(renderer);
}

}  // namespace veltrane
