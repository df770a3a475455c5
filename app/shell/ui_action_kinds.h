/*
 * Declares one overload of run for each kind of action, so that a single generic visitor can carry
 * out whatever the variant holds. The choice is made by overload resolution at compile time, so a
 * kind in the variant with no matching overload fails to build instead of being ignored at run
 * time. All overloads share one signature, so those that do not need the context still take it.
 */
#pragma once
// One function per `UiAction` kind, overloaded on the kind, for `run_ui_action` to pick by visiting the
// action. Grouped by the file that holds them.

#include "app/shell/studio_state.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"

namespace veltrane::ui_action {

// The program, the proposals and the preset library (ui_actions_program.cpp).
void run(StudioState& app, toolkit::Context& ctx, const ToggleMixAssist& action);
void run(StudioState& app, toolkit::Context& ctx, const SelectProposal& action);
void run(StudioState& app, toolkit::Context& ctx, const OpenPresetSheet& action);
// The name is not part of the action: it is read from the page, where open_preset_sheet put the
// starting text.
void run(StudioState& app, toolkit::Context& ctx, const CommitPresetSheet& action);
void run(StudioState& app, toolkit::Context& ctx, const ApplyLibraryPreset& action);
void run(StudioState& app, toolkit::Context& ctx, const ReloadLibrary& action);
void run(StudioState& app, toolkit::Context& ctx, const Audition& action);
void run(StudioState& app, toolkit::Context& ctx, const MatchTone& action);
void run(StudioState& app, toolkit::Context& ctx, const AdjustLevel& action);
// Does nothing without an open session.
void run(StudioState& app, toolkit::Context& ctx, const CompareMyVersion& action);
void run(StudioState& app, toolkit::Context& ctx, const CloseMixAssist& action);
void run(StudioState& app, toolkit::Context& ctx, const KeepProposal& action);

// Transport, monitoring and devices (ui_actions_transport.cpp).
void run(StudioState& app, toolkit::Context& ctx, const PlayPause& action);
void run(StudioState& app, toolkit::Context& ctx, const Stop& action);
// Starts the demo if it is already loaded, else requests it or leaves playback waiting for it.
void run(StudioState& app, toolkit::Context& ctx, const TryDemo& action);
// A position outside the selection also clears the selection.
void run(StudioState& app, toolkit::Context& ctx, const Seek& action);
// A new passage also moves the position, restarts an open comparison and starts playback if it is
// paused.
void run(StudioState& app, toolkit::Context& ctx, const SetSelection& action);
void run(StudioState& app, toolkit::Context& ctx, const ToggleRepeat& action);
void run(StudioState& app, toolkit::Context& ctx, const SetMonitoring& action);
void run(StudioState& app, toolkit::Context& ctx, const ResetMeters& action);
void run(StudioState& app, toolkit::Context& ctx, const ToggleLiveInput& action);
void run(StudioState& app, toolkit::Context& ctx, const RequestDevices& action);
void run(StudioState& app, toolkit::Context& ctx, const SetRoute& action);

// Sheets, files, project and the application (ui_actions_project.cpp).
void run(StudioState& app, toolkit::Context& ctx, const OpenExport& action);
void run(StudioState& app, toolkit::Context& ctx, const OpenDialog& action);
void run(StudioState& app, toolkit::Context& ctx, const CancelJob& action);
void run(StudioState& app, toolkit::Context& ctx, const Quit& action);
void run(StudioState& app, toolkit::Context& ctx, const SetLanguage& action);
void run(StudioState& app, toolkit::Context& ctx, const RemoveReference& action);
// With a session open this only records the choice; the save itself follows with ContinueSave.
void run(StudioState& app, toolkit::Context& ctx, const SaveProject& action);
void run(StudioState& app, toolkit::Context& ctx, const ContinueSave& action);
void run(StudioState& app, toolkit::Context& ctx, const OpenRecent& action);
void run(StudioState& app, toolkit::Context& ctx, const ClearRecent& action);
// Runs the request that was held back, without saving.
void run(StudioState& app, toolkit::Context& ctx, const DiscardAndContinue& action);
void run(StudioState& app, toolkit::Context& ctx, const CancelPending& action);

}  // namespace veltrane::ui_action
