#pragma once
// The studio's own colours: the kit's light or dark theme with twelve tokens replaced by the studio's
// palette (background, surfaces, texts, border, accents, accent tint, hover fill and success). Danger,
// warning and the three flags stay as the kit theme has them. The application installs it as the kit
// theme every frame; the controls pane picks a variant of its own.

#include "ui_kit/theme/kit_theme.h"

namespace veltrane {

// A kit theme made by `build_studio_palette`.
using StudioPalette = ui_kit::KitTheme;

// The studio's dark (else light) palette. The mixed tokens use the kit's per-channel mix (`lerp_colour`):
// light accent strong is the accent 22 % toward the text (#97371A); the accent tints are the raised surface
// 8 % (light) or 10 % (dark) toward the accent; the hover fill is the raised surface 8.5 % toward the text.
StudioPalette build_studio_palette(bool dark);

}  // namespace veltrane
