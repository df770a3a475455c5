#pragma once
// Mix Assist's proposals: three complete chain settings in fixed styles, computed by closed formulas from
// a reference profile, each wrapped as an editable history beside the main program.
//
// Style 0 is light and transparent ("Balanced"), style 1 warmer with saturation ("Warm"), style 2 brighter
// and punchier ("Punchy"). Each starts from the tonal fit (or the default Patch), adds its tone offsets,
// sets the compressor from the material's crest factor, predicts the loudness change of its own tone
// settings and picks threshold and output gain to land near a loudness target under a -1 dBTP ceiling.

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/api/api_error.h"
#include "engine/api/program_history.h"
#include "engine/assist/reference_profile.h"

namespace veltrane {

inline constexpr uint8_t kAssistStyles = 3;

// The candidates of one Mix Assist run, ready to become an audition session with candidate 0 selected.
struct AssistProposals {
    std::vector<ProgramHistory> histories;  // one per style, in style order
    uint8_t marker = 0;                     // 1 when the profile had a tonal fit
    Patch source;                           // the main Program's effective Patch when the run started
};

// The default Patch with the fit's four gains (each within -8..8) and its side level as Width (0..200),
// and the limiter switched off.
Patch fitted_base_patch(const TonalFit& fit);

// One proposal in `style` (0..2) for the profile, with the main Program's current input gain.
Patch propose_assist_patch(const ReferenceProfile& profile, uint8_t style, float input_gain);

// The three proposals, each stored into a copy of the main program's selected scene (keeping its Input and
// Bypass). A proposal that does not make a valid Program is refused ("program").
Result<AssistProposals, ApiError> build_assist_proposals(const ProgramHistory& main, const ReferenceProfile& profile);

}  // namespace veltrane
