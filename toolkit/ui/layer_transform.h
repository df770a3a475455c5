#pragma once
// Layer transforms: the mapping of a layer's own coordinates to the screen, translation + scaling ×
// point, that widgets use to map pointer positions (screen points) into their layer. The context keeps
// the transform set for each layer; no layer has one unless it is set. The painters and the tessellator
// do not apply it: whoever sets one draws the layer's shapes already mapped.

#include <optional>

#include "toolkit/context.h"

namespace veltrane::toolkit {

struct LayerTransform {
    Vec2 translation;
    float scaling = 1.0f;

    Vec2 to_screen(Vec2 p) const { return {translation.x + scaling * p.x, translation.y + scaling * p.y}; }
    Vec2 from_screen(Vec2 p) const {
        return scaling != 0.0f ? Vec2{(p.x - translation.x) / scaling, (p.y - translation.y) / scaling} : p;
    }
    friend bool operator==(const LayerTransform&, const LayerTransform&) = default;
};

std::optional<LayerTransform> layer_transform(Context& ctx, const LayerId& layer);
// Sets (or with none removes) the layer's transform from now on.
void set_layer_transform(Context& ctx, const LayerId& layer, std::optional<LayerTransform> transform);

}  // namespace veltrane::toolkit
