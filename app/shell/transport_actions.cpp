/*
 * Turns the user's transport requests into changes of StudioState and calls on the audio device
 * worker. A track and live input start through the same start_playback_session call; live input is
 * the start with a null track. While a session exists, play, pause and seek for a track go through
 * its atomic transport, whereas starting and ending a session go through the worker.
 * poll_io_events brings the results back: it takes the worker's events, publishes the render
 * settings and refreshes the playing flag and playhead that the other functions set ahead of it.
 */
#include "app/shell/transport_actions.h"

#include <algorithm>
#include <cmath>

#include "app/shell/studio_state.h"
#include "app/state/route_persistence.h"
#include "app/state/studio_operations.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

// Busy has its own text; every other code is shown as an unavailable device.
std::string_view failure_text(uint8_t code) {
    return code == code_of(EngineError::Busy) ? kStatusBusy : kStatusDeviceUnavailable;
}

// A command the audio device worker refused: "Finish the current task first", with why it was refused.
void show_refused_command(StudioState& state) {
    // The worker is asked after the refusal, so the cause describes its state now, not at the
    // moment the command was sent.
    const std::string_view cause = state.playback.worker.running()
                                       ? "the audio device worker took no more commands (a full queue, or it stopped)"
                                       : "the audio device worker is not running";
    show_failure(state.files, kStatusBusy, technical_details({{"Cause", cause}}));
}

}  // namespace

bool live_input_runs(const StudioState& state) {
    const auto& session = state.playback.worker.session();
    // Either sign is enough: state.live goes up as soon as a start is accepted, whether or not a
    // session is there yet, and a live session still counts once that flag is down.
    return state.live || (session && session->live_input);
}

RenderSettings current_render_settings(const StudioState& state) {
    RenderSettings settings;
    settings.selection = state.selection;
    settings.patch = state.audition.render_patch();
    settings.compare = state.compare;
    // A value above 3 is taken as 3, so a 7 becomes 3 before the cast.
    settings.listen_mode = static_cast<ListenMode>(std::min<uint8_t>(state.listen_mode, 3));
    settings.repeat = state.repeat ? 1 : 0;
    return settings;
}

void toggle_playback(StudioState& state) {
    PlaybackControl& control = state.playback;
    // This comes before the session branch, which would only flip a live session's playing flag
    // instead of ending the input.
    if (live_input_runs(state)) {
        stop_transport(state);
        return;
    }
    if (!control.worker.running()) return;
    if (auto& session = control.worker.session()) {
        std::atomic<uint8_t>& playing = session->writer.transport().playing;
        const bool now_playing = playing.load(std::memory_order_acquire) == 0;
        playing.store(now_playing ? 1 : 0, std::memory_order_release);
        // Set here as well as in poll_io_events, so that code later in the same frame sees the new
        // state.
        control.playing = now_playing;
        return;
    }
    if (!control.track) {
        state.play_after_load = true;
        return;
    }
    // Set before the start is tried: a refusal replaces it below, and on success it stays until
    // poll_io_events takes StreamStarted.
    state.files.status = kStatusPreparing;
    const uint8_t sent = start_playback_session(control.worker, control.route, control.track,
                                                current_render_settings(state), control.taps, control.position);
    control.playing = sent == kSuccessCode;
    if (control.playing) return;
    state.audition.disarm_mix_assist();
    show_refused_command(state);
}

void seek_to(StudioState& state, float position) {
    if (!std::isfinite(position)) return;  // a NaN would reach the project snapshot
    PlaybackControl& control = state.playback;
    // Kept even without a session, because toggle_playback starts the next one from here.
    control.position = clampf(position, 0.0f, 1.0f);
    if (auto& session = control.worker.session()) {
        // The settings go out before the jump, so a selection changed just before this call is
        // published ahead of the seek instead of at the next poll.
        publish_render_settings(session->writer, current_render_settings(state));
        session->writer.transport().request_seek(control.position);
    }
}

void stop_transport(StudioState& state) {
    PlaybackControl& control = state.playback;
    state.audition.disarm_mix_assist();
    // Without a running worker there is no stream to stop, so live input takes the common path
    // below, which lowers the same flags but keeps the taps and the live view.
    if (live_input_runs(state) && control.worker.running()) {
        stop_playback(control.worker);
        reset_live_state(state);
        return;
    }
    const float selection_start = state.selection ? state.selection->start : 0.0f;
    // The seek below does not pass through seek_to, so its check and clamp are repeated: a start
    // of 1.2 gives 1, and a NaN gives 0.
    const float start = std::isfinite(selection_start) ? clampf(selection_start, 0.0f, 1.0f) : 0.0f;
    if (auto& session = control.worker.session()) {
        // The session is paused, not ended, so the next toggle_playback flips its flag instead of
        // starting another.
        session->writer.transport().playing.store(0, std::memory_order_release);
        session->writer.transport().request_seek(start);
    }
    control.playing = false;
    control.position = start;
    state.live = false;
    state.play_after_load = false;
    state.files.status = kStatusReady;
}

// Touches only the studio's side and sends the worker nothing, so a caller with a running stream
// stops it first. The position is left alone, which pick_route relies on to resume a track.
void reset_live_state(StudioState& state) {
    PlaybackControl& control = state.playback;
    control.capture_glitches = 0;
    state.live = false;
    state.play_after_load = false;
    state.audition.disarm_mix_assist();
    control.playing = false;
    control.taps = new_analysis_taps_arc();
    control.live_view = create_live_view_state();
    state.files.status = kStatusReady;
}

void toggle_live_input(StudioState& state) {
    state.audition.disarm_mix_assist();
    if (live_input_runs(state)) {
        stop_transport(state);
        return;
    }
    PlaybackControl& control = state.playback;
    if (!control.worker.running()) return;
    // Replaced before the start because the session is handed these taps, the same ones
    // poll_io_events drains.
    control.taps = new_analysis_taps_arc();
    control.live_view = create_live_view_state();
    const uint8_t sent = start_playback_session(control.worker, control.route, nullptr,
                                                current_render_settings(state), control.taps, 0.0f);
    // The live and playing flags go up only after the start is accepted, so a refusal leaves both
    // as they were.
    if (sent != kSuccessCode) {
        show_refused_command(state);
        return;
    }
    state.live = true;
    control.playing = true;
    state.files.status = kStatusPreparing;
}

void request_device_lists(StudioState& state) {
    PlaybackControl& control = state.playback;
    if (state.hosted || control.device_lists_pending || !control.worker.running()) return;
    if (send_io_command(control.worker, IoCommand::list_devices()) == kSuccessCode) {
        // Stays up until poll_io_events takes a DeviceList, which keeps one request open at a
        // time.
        control.device_lists_pending = true;
        return;
    }
    state.audition.disarm_mix_assist();
    show_refused_command(state);
}

void pick_route(StudioState& state, PersistedMemory& memory, const Route& picked) {
    PlaybackControl& control = state.playback;
    // Normalised before the comparison, so a pick that differs only in form counts as the current
    // route.
    const Route route = normalize_route(picked);
    if (state.hosted || route == control.route) return;
    const bool live = live_input_runs(state);
    // Decided before control.route is overwritten. For a track, a change in other fields of the
    // route is only stored and waits for the next start.
    const bool restart = live || route.output != control.route.output || route.frames != control.route.frames;
    store_route(memory, route);
    control.route = route;
    if (!restart) return;
    // Taken before reset_live_state clears the flag. Live input is left out, so it ends here and
    // is not resumed.
    const bool was_playing = control.playing && !live;
    if (control.worker.running()) {
        const auto& session = control.worker.session();
        if (session && !session->live_input) {
            // Read before the session ends, since control.position is only as recent as the last
            // poll; toggle_playback then starts from it.
            control.position = session->writer.transport().playhead.load(std::memory_order_acquire);
        }
        stop_playback(control.worker);
    }
    reset_live_state(state);
    if (was_playing) toggle_playback(state);
}

void poll_io_events(StudioState& state) {
    PlaybackControl& control = state.playback;
    const RenderSettings settings = current_render_settings(state);
    while (std::optional<IoEvent> event = try_recv_io_event(control.worker)) {
        if (const auto* started = std::get_if<io_event::StreamStarted>(&event->content)) {
            control.capture_glitches = 0;
            control.device_rate = started->sample_rate;
            if (auto& session = control.worker.session()) session->stream_running = true;
            state.files.status = live_input_runs(state) ? kStatusLiveInput : kStatusReady;
        } else if (const auto* failed = std::get_if<io_event::StreamFailed>(&event->content)) {
            // The reset sets the status to ready, so it must come before the failure is shown or
            // it would wipe the text.
            reset_live_state(state);
            show_failure(state.files, failure_text(failed->code),
                         technical_details({{"Device", failed->device}, {"Cause", failed->cause}}));
        } else if (const auto* glitches = std::get_if<io_event::CaptureGlitches>(&event->content)) {
            control.capture_glitches = glitches->count;
        } else if (auto* lists = std::get_if<io_event::DeviceList>(&event->content)) {
            control.input_devices = std::move(lists->inputs);
            control.output_devices = std::move(lists->outputs);
            control.device_lists_pending = false;
            control.device_lists_received = true;
        }
    }
    // Asked again after the events, because a failed stream may just have ended live input.
    const bool live = live_input_runs(state);
    if (auto& session = control.worker.session(); session && control.worker.running()) {
        publish_render_settings(session->writer, settings);
        const TransportState& transport = session->writer.transport();
        control.playing = transport.playing.load(std::memory_order_acquire) != 0;
        if (!live) control.position = transport.playhead.load(std::memory_order_acquire);
    }
    // The mode is set before the drain, so this frame's analysis is taken in under it. Both steps
    // run without a session too.
    set_live_analysis_mode(control.live_view, live || state.hosted || control.keep_live_for_analysis ? 1 : 0);
    drain_live_analysis(control.live_view, *control.taps);
}

}  // namespace veltrane
