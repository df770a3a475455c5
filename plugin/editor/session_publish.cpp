/*
 * Writes the editor's listen settings and audition Patch into the session, remembering the last
 * Patch published so that repeated calls in each frame cost no writes.
 */
#include "plugin/editor/session_publish.h"

namespace veltrane::plugin {

void publish_listen_state(EditorClaim& claim, std::uint8_t compare, std::uint8_t listen_mode) {
    // Compare 1 with listen mode 2 gives 1 | 4 = 5; compare must be 0 or 1, or it would run into
    // the mode's bits.
    const std::uint32_t word = static_cast<std::uint32_t>(compare) | (static_cast<std::uint32_t>(listen_mode) << 1);
    (void)claim.session->listen_word.exchange(word);
}

void publish_audition_override(EditorClaim& claim, std::optional<Patch> patch) {
    if (patch && !validate_patch(*patch)) patch.reset();
    if (patch == claim.published_override) return;
    AuditionOverrideCell& cell = claim.session->audition_override;
    cell.generation.fetch_add(1);
    if (patch) {
        for (int id = 0; id < kParamCount; ++id) {
            (void)cell.values[static_cast<std::size_t>(id)].exchange(patch_value(*patch, static_cast<ParamId>(id)));
        }
    }
    cell.present.store(patch ? 1 : 0);
    cell.generation.fetch_add(1);
    claim.published_override = patch;
}

}  // namespace veltrane::plugin
