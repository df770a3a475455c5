#pragma once
// The plug-in editor's application object: the standalone program's studio in hosted mode, kept in step with
// one plug-in instance. Each frame its surface calls `update` and then, inside the UI pass, `frame`: the host's
// Program is pulled from the instance's cell while no edit is in progress, the user's edits are written back
// (merged per parameter with a host write that came in between) and reported to the host as begin, perform
// and end edits, and the listen settings and auditioned Patch are published to the processor.
//
// One app per instance: it holds the instance's single-editor claim. It runs on its surface's thread (the
// host's UI thread, or a frame-surface render thread), which must also own the UI context. Dropping it drops
// the studio, then the sink, then the claim, which withdraws the override, resets the listen word and frees
// the instance for another editor.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/shell/studio_app.h"
#include "engine/api/program.h"
#include "plugin/component/editor_claim.h"
#include "plugin/editor/link_opener.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/open_host_edits.h"
#include "toolkit/context.h"

namespace veltrane::toolkit {
class Ui;
}

namespace veltrane::plugin {

// A generation the cell never has (it is odd): the editor has not seen the cell, or must read it again.
inline constexpr std::uint64_t kNoGeneration = ~std::uint64_t{0};

// What the editor takes from its surroundings; tests pass failing thread starters and a recording launcher.
struct EditorAppOptions {
    AppSettings studio_settings;  // hosted: only the job worker starter is used
    LinkLauncher launch_link = launch_in_browser;
};

class EditorApp {
public:
    ~EditorApp();
    EditorApp(const EditorApp&) = delete;
    EditorApp& operator=(const EditorApp&) = delete;

    // First in every drawn frame, outside the UI pass: builds the studio on the first call, takes the host's
    // language and Program, then runs the studio's controller step. See editor_app_update.
    void update(const toolkit::ContextHandle& ctx);
    // The UI pass: the studio's frame, then what it changed goes to the processor, the cell and the host.
    void frame(toolkit::Ui& root);
    // Whether a frame is due without input: a repaint was asked for, the cell changed or the studio is not
    // built yet. A flag and a generation.
    bool wants_repaint();
    // Whether the analysis rings hold unread items: only the meters and scopes would move. Three ring
    // positions.
    bool analysis_waiting() const;
    // Whether the editor's window can be seen; the processor fills the analysis rings only while it can.
    void set_display_shown(bool shown);
    // Opens a link into the maker's site; a refused link or a failed start is dropped.
    void open_link(std::string_view text);
    // Ends every host edit still open; the surfaces call it when they close.
    void end_edits();

    // None until the first update.
    StudioApp* studio() { return studio_.get(); }
    const Program& last_applied() const { return last_applied_; }
    std::uint64_t last_generation() const { return last_generation_; }
    const OpenHostEdits& open_edits() const { return open_edits_; }
    PluginSession& session() { return *claim_.session; }
    HostEditSink& sink() { return *sink_; }

private:
    friend std::unique_ptr<EditorApp> build_editor_app(std::shared_ptr<HostEditSink> sink, EditorAppOptions options);
    friend void editor_app_update(EditorApp& app, const toolkit::ContextHandle& ctx);
    friend void editor_app_frame(EditorApp& app, toolkit::Ui& root);
    EditorApp(EditorClaim claim, std::shared_ptr<HostEditSink> sink, EditorAppOptions options);

    void build_studio(const toolkit::ContextHandle& context);
    void take_host_language(toolkit::Context& ctx);
    void pull_host_program();
    void write_program(const Program& edited);

    std::unique_ptr<StudioApp> studio_;
    Program last_applied_ = default_program();  // what the editor last wrote to or took from the cell
    EditorClaim claim_;
    std::shared_ptr<HostEditSink> sink_;
    OpenHostEdits open_edits_;
    // Set from whichever thread asks the UI context for a repaint.
    std::shared_ptr<std::atomic<bool>> repaint_ = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t last_generation_ = kNoGeneration;
    EditorAppOptions options_;
};

// The app for the sink's instance, or none while another app of the instance holds its claim.
std::unique_ptr<EditorApp> build_editor_app(std::shared_ptr<HostEditSink> sink, EditorAppOptions options = {});

// 1. First call: the hosted studio (its defaults when it cannot be built), reading the instance's analysis
//    rings, and the context's repaint requests raising the app's repaint flag.
// 2. A host language other than none that is not the active one becomes the selection, with a repaint.
// 3. A changed cell, while no edit is in progress: its Program replaces the studio's, emptying undo and redo,
//    unless it equals both the last applied Program and the studio's; an invalid one is left for good.
// 4. The studio's controller step.
void editor_app_update(EditorApp& app, const toolkit::ContextHandle& ctx);

// The studio's frame into `root`; on a pass the context keeps: the listen word and audition override, then a
// changed Program written to the cell (one conditional write; when it loses, a merge with the cell's Program
// and one more conditional write, after which the cell is read again on the next update) and reported to the
// host; once no edit is in progress, every open host edit is ended.
void editor_app_frame(EditorApp& app, toolkit::Ui& root);

}  // namespace veltrane::plugin
