#pragma once
// The hardware housing of the meter column's phase screen: a recessed panel, brass ornaments on a roomy
// housing (rivets, circuit traces with lamps, handles and cables), a shadowed glass and the screen's inset frame.

#include <optional>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Context;
class Painter;
}  // namespace veltrane::toolkit

namespace veltrane {

struct FieldHousingColours {
    toolkit::Color32 housing;
    toolkit::Color32 glass_tint;
};

// The housing over `rect` and the screen inside its glass to draw on; none (and nothing drawn) for a rect
// that is not finite or is under 44 × 38 points. The context holds the housing's surface texture.
std::optional<toolkit::Rect> paint_field_housing(toolkit::Context& ctx, const FieldHousingColours& colours,
                                                 const toolkit::Painter& painter, const toolkit::Rect& rect);

// A small brass lamp `width` × `height` centred at (x, y), its gradient across the long side.
void paint_housing_lamp(const toolkit::Painter& painter, float x, float y, float width, float height);
// A domed brass rivet of radius `radius` at (x, y).
void paint_housing_rivet(const toolkit::Painter& painter, float x, float y, float radius);

}  // namespace veltrane
