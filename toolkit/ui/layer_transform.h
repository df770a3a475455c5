#pragma once
// Layer transforms for widgets: the context keeps the mapping of each layer's coordinates to the screen
// (none unless set), maps the layer's shapes with it when the frame ends, and interaction maps pointer
// positions back into the layer.

#include <optional>

#include "toolkit/context.h"

namespace veltrane::toolkit {

std::optional<LayerTransform> layer_transform(Context& ctx, const LayerId& layer);
// Sets (or with none removes) the layer's transform from now on.
void set_layer_transform(Context& ctx, const LayerId& layer, std::optional<LayerTransform> transform);
// A screen position in the layer's coordinates (unchanged for a layer without a transform).
Vec2 screen_to_layer(Context& ctx, const LayerId& layer, Vec2 pos);
// The screen as the layer sees it.
Rect screen_in_layer(Context& ctx, const LayerId& layer);

}  // namespace veltrane::toolkit
