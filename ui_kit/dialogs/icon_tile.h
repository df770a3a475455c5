#pragma once
// The icon tile that heads sheets and progress displays: a rounded square tinted by a tone, holding an
// icon or a caller's glyph, optionally circled by a turning arc. Keeps no state; the caller turns the arc
// by its phase. UI thread.

#include <cstdint>
#include <variant>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// 0 neutral, 1 accent, 2 success, 3 warning, 4 danger; any other value draws as neutral.
using IconTone = uint8_t;
inline constexpr IconTone kToneNeutral = 0;
inline constexpr IconTone kToneAccent = 1;
inline constexpr IconTone kToneSuccess = 2;
inline constexpr IconTone kToneWarning = 3;
inline constexpr IconTone kToneDanger = 4;

// A caller's glyph, drawn into the tile inset by 6 points.
using TileGlyphPainter = ContentRef<void(const toolkit::Painter&, const toolkit::Rect&)>;
using IconTileGlyph = std::variant<IconId, TileGlyphPainter>;

// The colour of a tone: muted text, strong accent, success, warning or danger.
toolkit::Color32 icon_tone_colour(const KitTheme& theme, IconTone tone);

struct IconTileColours {
    toolkit::Color32 fill;
    toolkit::Color32 outline;
    toolkit::Color32 key;  // the icon and the arc
};

// The tile's colours for a tone in the theme.
IconTileColours icon_tile_colours(const KitTheme& theme, IconTone tone);

// The corner radius of a tile of side `side`: 0.24 × side, its integer part clamped to 8..16.
uint8_t icon_tile_radius(float side);

struct IconTileSpec {
    float side = 38.0f;
    IconTone tone = kToneNeutral;
    bool spinner = false;
    float phase = 0.0f;  // turns of the arc: 0..1 is one full turn
};

// Allocates exactly side × side points (hover sensing only), paints the tile and returns its rectangle.
toolkit::Rect show_icon_tile(toolkit::Ui& region, const KitTheme& theme, const IconTileGlyph& glyph,
                             const IconTileSpec& spec);

}  // namespace veltrane::ui_kit
