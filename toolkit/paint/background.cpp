/*
 * Builds one opaque rectangle as a background layer: a 100 by 50 frame gets one from (-1, -1) to
 * (101, 51).
 */
#include "toolkit/paint/background.h"

#include "toolkit/paint/shape.h"

namespace veltrane::toolkit {

LayerShapes opaque_background(Vec2 size, Color32 colour) {
    const Rect all{{-1.0f, -1.0f}, {size.x + 1.0f, size.y + 1.0f}};
    RectShape rect;
    rect.rect = all;
    rect.fill = Color32::from_rgb(colour.r, colour.g, colour.b);
    return {LayerId::background(), {ClippedShape{all, rect}}};
}

}  // namespace veltrane::toolkit
