/*
 * Passes layer transforms through to the context, which holds them, and maps the screen into a
 * layer's coordinates.
 */
#include "toolkit/ui/layer_transform.h"

namespace veltrane::toolkit {

std::optional<LayerTransform> layer_transform(Context& ctx, const LayerId& layer) { return ctx.layer_transform(layer); }

void set_layer_transform(Context& ctx, const LayerId& layer, std::optional<LayerTransform> transform) {
    ctx.set_layer_transform(layer, transform);
}

Vec2 screen_to_layer(Context& ctx, const LayerId& layer, Vec2 pos) {
    const std::optional<LayerTransform> t = ctx.layer_transform(layer);
    return t ? t->from_screen(pos) : pos;
}

Rect screen_in_layer(Context& ctx, const LayerId& layer) {
    const std::optional<LayerTransform> t = ctx.layer_transform(layer);
    // With a transform that draws the layer at twice its size, a screen 800 wide is 400 wide here.
    return t ? t->from_screen_rect(ctx.input().screen_rect()) : ctx.input().screen_rect();
}

}  // namespace veltrane::toolkit
