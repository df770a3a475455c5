#pragma once
// The label on top of a parameter dial: the full parameter name when the dial is wide enough, else a
// shorter studio word for the few names that outgrow narrow dials.

#include <cstdint>
#include <string_view>

#include "app/text/app_catalog.h"
#include "core/mixbus/patch.h"

namespace veltrane {

namespace toolkit {
class Painter;
}

// Dials at least this wide always show the full label (Compression mix on Dynamics excepted).
inline constexpr float kCompactLabelWidth = 105.0f;

// The label of the dial of `id`, `width` wide, on the page of `page_tab` (0 Tone … 6 Overview), in the
// language. Compression mix on the Dynamics page is "Mix"; below kCompactLabelWidth Transients is "Punch",
// Saturation mix "Colour", and Release, Limiter release, Sidechain low cut and Compression mix fall back to
// "Rel.", "HPF" or "Comp" when their long word, measured in the proportional font (12 px, 11 px below a
// 92-px dial), is wider than width − 6 + 0.25. A long word with a space is never shortened: it wraps.
// The result is a catalogue text and lives as long as the program.
std::string_view compact_parameter_label(const toolkit::Painter& painter, LanguageCode language, ParamId id,
                                         float width, uint8_t page_tab);

}  // namespace veltrane
