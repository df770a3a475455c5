/*
 * Gathers shapes per layer during painting and hands them over in drawing order. A layer's first
 * shape creates its list and notes it in the ordering; take() moves the lists out, sorted by order
 * and then rank, and leaves ordering and transforms untouched. apply_transforms then works on such
 * a list.
 */
#include "toolkit/paint/layers.h"

#include <algorithm>

namespace veltrane::toolkit {
namespace {

std::pair<uint8_t, uint64_t> key_of(const LayerId& layer) { return {static_cast<uint8_t>(layer.order), layer.id.value()}; }

}  // namespace

std::vector<ClippedShape>& GraphicsLayers::list(const LayerId& layer) {
    auto [it, inserted] = lists_.try_emplace(key_of(layer), layer,
                                             std::vector<ClippedShape>{});
    // take() empties the lists, so a layer comes here again at its first shape afterwards; note()
    // leaves an already known id at its rank.
    if (inserted) ordering_.note(layer);
    return it->second.second;
}

void GraphicsLayers::add(const LayerId& layer, const Rect& clip, Shape shape) {
    list(layer).push_back({clip, std::move(shape)});
}

ShapeSlot GraphicsLayers::reserve_slot(const LayerId& layer, const Rect& clip) {
    auto& shapes = list(layer);
    // An empty path draws nothing until the slot is filled. Made in place: moving a temporary shape of
    // this kind trips a false uninitialised-use warning of g++ 12 under the sanitizers.
    ClippedShape& slot = shapes.emplace_back();
    slot.clip_rect = clip;
    slot.shape.emplace<PathShape>();
    // The index stays right while shapes are only appended, so the slot can be filled at any time
    // before take().
    return {layer, shapes.size() - 1};
}

void GraphicsLayers::set_slot(const ShapeSlot& slot, Shape shape) {
    auto it = lists_.find(key_of(slot.layer));
    // A slot whose list is gone or is too short for its index is ignored.
    if (it == lists_.end() || slot.index >= it->second.second.size()) return;
    it->second.second[slot.index].shape = std::move(shape);
}

std::vector<LayerShapes> GraphicsLayers::take() {
    std::vector<LayerShapes> layers;
    layers.reserve(lists_.size());
    for (auto& [key, entry] : lists_) layers.push_back({entry.first, std::move(entry.second)});
    lists_.clear();
    // Every layer here was noted when it first painted, so ranks within an order are distinct.
    std::sort(layers.begin(), layers.end(), [&](const LayerShapes& a, const LayerShapes& b) {
        if (a.layer.order != b.layer.order) return a.layer.order < b.layer.order;
        return ordering_.rank(a.layer) < ordering_.rank(b.layer);
    });
    return layers;
}

void GraphicsLayers::set_transform(const LayerId& layer, std::optional<LayerTransform> transform) {
    if (transform) transforms_[key_of(layer)] = *transform;
    else transforms_.erase(key_of(layer));
}

std::optional<LayerTransform> GraphicsLayers::transform(const LayerId& layer) const {
    const auto it = transforms_.find(key_of(layer));
    if (it == transforms_.end()) return std::nullopt;
    return it->second;
}

void GraphicsLayers::apply_transforms(std::vector<LayerShapes>& layers) const {
    for (LayerShapes& layer : layers) {
        const std::optional<LayerTransform> t = transform(layer.layer);
        if (!t || t->is_identity()) continue;
        for (ClippedShape& clipped : layer.shapes) {
            // Clip and shape go through the same transform, so the shape stays cut at the same
            // place.
            clipped.clip_rect = t->to_screen_rect(clipped.clip_rect);
            transform_shape(clipped.shape, *t);
        }
    }
}

void LayerOrdering::note(const LayerId& layer) {
    auto& ids = orders_[static_cast<size_t>(layer.order)];
    if (std::find(ids.begin(), ids.end(), layer.id) == ids.end()) ids.push_back(layer.id);
}

void LayerOrdering::move_to_top(const LayerId& layer) {
    auto& ids = orders_[static_cast<size_t>(layer.order)];
    // With ids A, B, C, moving A gives B, C, A and rank 2 for A; an id not yet noted is simply
    // added.
    std::erase(ids, layer.id);
    ids.push_back(layer.id);
}

size_t LayerOrdering::rank(const LayerId& layer) const {
    const auto& ids = orders_[static_cast<size_t>(layer.order)];
    // An id that was not noted gets the list's size, which ranks it above all noted ones.
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), layer.id) - ids.begin());
}

}  // namespace veltrane::toolkit
