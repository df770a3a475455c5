#pragma once
// The transport as the user drives it: play and pause, seek, stop, the live-state reset and the per-frame
// step that takes the device worker's events and hands the current render settings to the playing
// session. Each reads and writes the studio's own fields (status and failure texts, play-after-load, the
// Mix Assist armed flag); the audio thread is reached only through the session's transport and mailbox.

#include "app/state/persisted_memory.h"
#include "engine/devices/route.h"
#include "engine/playback/render_link.h"

namespace veltrane {

struct StudioState;

// Live input plays, or its session is starting.
bool live_input_runs(const StudioState& state);

// What the user hears: the auditioned proposal's Patch while one is chosen, else scene A blended with
// scene B; with the selection, compare, listen mode and repeat.
RenderSettings current_render_settings(const StudioState& state);

// Play or pause. Live input ends instead; without the device worker nothing happens; a session flips its
// playing flag; without a track the file being opened plays when it arrives; otherwise a session starts
// from the current position ("Preparing audio"), and a refused start shows "Finish the current task first".
void toggle_playback(StudioState& state);

// Moves the position, clamped to 0..1, and asks a running session to jump there. A value that is not a
// number changes nothing.
void seek_to(StudioState& state, float position);

// Pauses and rewinds to the selection's start (0 without one); live input ends. Always "Ready".
void stop_transport(StudioState& state);

// Back to a quiet device side: no dropouts, not live, nothing waiting to play, Mix Assist unarmed, fresh
// taps and live view, "Ready".
void reset_live_state(StudioState& state);

// Live input on or off. Off: as Stop. On, with the device worker running: fresh taps and live view, and a
// session on the route without a track ("Preparing audio"); a refused start shows "Finish the current task
// first". Either way an armed Mix Assist is disarmed.
void toggle_live_input(StudioState& state);

// Asks for the device lists; not when hosted, while an earlier request is unanswered or without the device
// worker. A refused request disarms Mix Assist and shows "Finish the current task first".
void request_device_lists(StudioState& state);

// A picked route, normalised. Hosted, or equal to the current one: nothing. Otherwise it is stored and
// becomes current. Live input, another output or another buffer size restart the device side: the session
// ends and the live state is reset, and a track that was playing plays on from where it was.
void pick_route(StudioState& state, PersistedMemory& memory, const Route& picked);

// Once per frame: takes every event of the current session, then publishes changed settings and copies
// the session's playing flag and, for a track, its playhead.
void poll_io_events(StudioState& state);

}  // namespace veltrane
