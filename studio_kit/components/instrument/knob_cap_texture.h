#pragma once
// The sixteen knob cap styles and their shaded 136 × 136 cap images: a knurled or scalloped rim, a skirt and a
// face (plain, or with machined rings), lit from the upper left. Each style's image is made once per GUI
// context and kept in its temporary memory as a texture print named "rack material".

#include <cstdint>

#include "toolkit/color.h"
#include "toolkit/context.h"
#include "toolkit/textures/texture_delta.h"
#include "ui_kit/images/image_atlas.h"

namespace veltrane::studio_kit {

inline constexpr uint8_t kCapStyleCount = 16;
inline constexpr uint64_t kCapTextureSide = 136;

struct CapStyle {
    float offset;                // shade added to a plain face
    bool metal;
    bool rings;                  // machined rings on the face
    toolkit::Color32 face;
    float face_radius;           // fraction of the cap radius
    int ridges;                  // knurl count around the rim; 0 for a plain circle
};

// The row of style 0 … 15; a style past the table fails a check.
const CapStyle& cap_style(uint8_t style);
// The ring between face and rim: its own grey for style 9, the face colour for the coloured skirts, else a
// near-black.
toolkit::Color32 cap_skirt_colour(uint8_t style);

// The shaded cap image of the style; pixels outside the rim edge are transparent.
toolkit::ColorImage knob_cap_image(uint8_t style);
// The style's texture print of this context, made on first need.
ui_kit::TexturePrint& knob_cap_print(toolkit::Context& ctx, uint8_t style);

}  // namespace veltrane::studio_kit
