#include "toolkit/ui/layer_transform.h"

#include <map>

namespace veltrane::toolkit {
namespace {

using TransformMap = std::map<std::pair<uint8_t, uint64_t>, LayerTransform>;
const WidgetId kTransformsId = WidgetId::from_text("toolkit.layer-transforms");

std::pair<uint8_t, uint64_t> key_of(const LayerId& layer) { return {static_cast<uint8_t>(layer.order), layer.id.value()}; }

}  // namespace

std::optional<LayerTransform> layer_transform(Context& ctx, const LayerId& layer) {
    const TransformMap* map = ctx.memory().find<TransformMap>(kTransformsId);
    if (map == nullptr) return std::nullopt;
    const auto it = map->find(key_of(layer));
    if (it == map->end()) return std::nullopt;
    return it->second;
}

void set_layer_transform(Context& ctx, const LayerId& layer, std::optional<LayerTransform> transform) {
    TransformMap* map = ctx.memory().find_mut<TransformMap>(kTransformsId);
    if (map == nullptr) {
        ctx.memory().write(kTransformsId, TransformMap{});
        map = ctx.memory().find_mut<TransformMap>(kTransformsId);
    }
    if (transform) (*map)[key_of(layer)] = *transform;
    else map->erase(key_of(layer));
}

}  // namespace veltrane::toolkit
