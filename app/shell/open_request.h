#pragma once
// Opening something new (a path, the demo) or quitting goes through one gate, so that neither a running
// project save nor unsaved changes are lost: the request waits for the save's reply, or for the user's
// answer to the unsaved-changes prompt, as the application's one pending open request. UI thread only.

#include <optional>
#include <string>
#include <variant>

namespace veltrane {

struct StudioState;
namespace toolkit {
class Context;
}

namespace open_request {
struct Quit {};
struct Path {
    std::string path;
};
struct Demo {};
}  // namespace open_request

using OpenRequest = std::variant<open_request::Quit, open_request::Path, open_request::Demo>;

// Hosted or quitting: dropped. While a project save runs it waits for the save's reply; with unsaved work
// it waits for the unsaved-changes prompt (quit mode for Quit, open mode otherwise); otherwise it runs now.
// A request that waits replaces any earlier waiting one.
void request_open(StudioState& app, toolkit::Context& ctx, OpenRequest request);

// Runs the request now. Quit sets quitting and asks the toolkit to close the window; a path becomes an
// open-project job ("vtproject" in any letter case) or an open-audio job and clears play-after-load; the
// demo sets play-after-load (it plays once it arrives) and opens the demo track.
void run_open_request(StudioState& app, toolkit::Context& ctx, OpenRequest request);

// Drops the waiting request and the Patch a save remembered of the proposals, and closes the
// unsaved-changes prompt and the pending save choice.
void cancel_pending_request(StudioState& app);

// The session's project differs from the snapshot last opened or saved (the play position aside); false
// when hosted, before any snapshot or without a source track.
bool session_differs_from_saved(const StudioState& app);

// Work that closing or opening would lose: a changed project, or (outside the plug-in) Mix Assist
// proposals with an open edit or an undo step.
bool has_unsaved_work(const StudioState& app);

// With a path: made absolute and normalised (links of existing folders resolved), it becomes the project
// path and moves to the front of the recent projects (one entry per file, at most eight; a path that is not
// valid UTF-8 is not listed). Without one the list is emptied.
// The list is stored in the toolkit's persisted memory either way.
void update_recent_projects(StudioState& app, toolkit::Context& ctx, std::optional<std::string> path);

}  // namespace veltrane
