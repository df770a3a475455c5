#pragma once
// The single-editor claim on a plug-in instance: at most one working editor app per instance. The claim holds
// its own reference to the session and the audition override the editor has last published; dropping the
// claim withdraws that override, returns the listen mode to normal and frees the slot.

#include <memory>
#include <optional>

#include "core/mixbus/patch.h"
#include "plugin/component/plugin_session.h"

namespace veltrane::plugin {

class EditorClaim {
public:
    EditorClaim(EditorClaim&& other) noexcept
        : session(std::move(other.session)), published_override(std::move(other.published_override)) {
        other.published_override.reset();
    }
    EditorClaim& operator=(EditorClaim&&) = delete;
    ~EditorClaim();

    // Empty once released or moved from.
    std::shared_ptr<PluginSession> session;
    // The Patch this editor has published to session->audition_override, while it is published.
    std::optional<Patch> published_override;

private:
    friend std::optional<EditorClaim> claim_editor_slot(const std::shared_ptr<PluginSession>& session);
    explicit EditorClaim(std::shared_ptr<PluginSession> claimed) noexcept : session(std::move(claimed)) {}
};

// The claim, or nothing while another claim on the same session lives.
std::optional<EditorClaim> claim_editor_slot(const std::shared_ptr<PluginSession>& session);

// Run when a claim is dropped; a released claim is left empty and releasing it again does nothing.
void release_editor_slot(EditorClaim& claim);

}  // namespace veltrane::plugin
