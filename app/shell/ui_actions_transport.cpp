// Transport, monitoring and device actions.

#include "app/shell/playback_control.h"
#include "app/shell/transport_actions.h"
#include "app/shell/ui_action_kinds.h"
#include "app/state/context_persisted_memory.h"
#include "engine/audition/comparison_upkeep.h"

namespace veltrane::ui_action {

void run(StudioState& app, toolkit::Context&, const PlayPause&) { toggle_playback(app); }

void run(StudioState& app, toolkit::Context&, const Stop&) { stop_transport(app); }

void run(StudioState& app, toolkit::Context&, const Seek& action) {
    const std::optional<Passage>& selection = app.selection;
    // Both ends belong to the selection: with 0.2 to 0.4, a seek to 0.4 keeps it and one to 0.5
    // clears it. This precedes seek_to, which publishes the selection. A NaN fails both
    // comparisons, so it keeps the selection, and seek_to ignores it.
    if (selection && (action.position < selection->start || action.position > selection->end)) app.selection.reset();
    seek_to(app, action.position);
}

void run(StudioState& app, toolkit::Context&, const SetSelection& action) {
    app.selection = action.passage;
    // Clearing the selection leaves the position and playback alone.
    if (!action.passage) return;
    seek_to(app, action.passage->start);
    if (std::optional<AuditionSession>& session = app.audition.session()) {
        restart_comparison(*session, *action.passage, app.audition.main());
    }
    // The check keeps a new selection from pausing a track that is already playing.
    if (!app.playback.playing) toggle_playback(app);
}

void run(StudioState& app, toolkit::Context&, const ToggleRepeat&) { app.repeat = !app.repeat; }

void run(StudioState& app, toolkit::Context&, const SetMonitoring& action) {
    app.compare = action.compare;
    app.listen_mode = action.listen_mode;
}

void run(StudioState& app, toolkit::Context&, const ResetMeters&) {
    // The file's measured level is dropped together with the meters of the playback side.
    app.files.level_measurement.reset();
    reset_meters(app.playback);
}

void run(StudioState& app, toolkit::Context&, const ToggleLiveInput&) { toggle_live_input(app); }

void run(StudioState& app, toolkit::Context&, const RequestDevices&) { request_device_lists(app); }

void run(StudioState& app, toolkit::Context& ctx, const SetRoute& action) {
    // Wraps the context as the store that pick_route writes the route to, for this call only.
    ContextPersistedMemory memory(ctx);
    pick_route(app, memory, action.route);
}

}  // namespace veltrane::ui_action
