/*
 * Hands out the session's single editor slot by compare-and-swap on editor_byte, and clears what
 * the editor left in the session before freeing it.
 */
#include "plugin/component/editor_claim.h"

namespace veltrane::plugin {

EditorClaim::~EditorClaim() { release_editor_slot(*this); }

std::optional<EditorClaim> claim_editor_slot(const std::shared_ptr<PluginSession>& session) {
    std::uint8_t free_slot = 0;
    if (!session->editor_byte.compare_exchange_strong(free_slot, 1)) return std::nullopt;
    return EditorClaim(session);
}

void release_editor_slot(EditorClaim& claim) {
    if (!claim.session) return;
    PluginSession& session = *claim.session;
    if (claim.published_override) {
        // Between two increments, so processing sees the withdrawal as one consistent update.
        session.audition_override.generation.fetch_add(1);
        session.audition_override.present.store(0);
        session.audition_override.generation.fetch_add(1);
        claim.published_override.reset();
    }
    session.listen_word.store(0);
    // Freed last: a new claim can succeed from here on, and a later store to listen_word would
    // wipe that editor's setting.
    session.editor_byte.store(0);
    claim.session.reset();
}

}  // namespace veltrane::plugin
