#pragma once
// What the editor tells the processor through the instance's session: the listen settings and the Patch the
// user is auditioning in place of the Program. Both are atomic words the audio thread reads without a lock.

#include <cstdint>
#include <optional>

#include "core/mixbus/patch.h"
#include "plugin/component/editor_claim.h"

namespace veltrane::plugin {

// Stores compare | (listen mode << 1) into the listen word with one exchange.
void publish_listen_state(EditorClaim& claim, std::uint8_t compare, std::uint8_t listen_mode);

// Publishes `patch` as the audition override, or withdraws it with none. An invalid Patch counts as none; a
// Patch equal to the published one, or none while none is published, writes nothing. The cell's generation
// is odd while its words are written, so the processor only ever takes a whole Patch.
void publish_audition_override(EditorClaim& claim, std::optional<Patch> patch);

}  // namespace veltrane::plugin
