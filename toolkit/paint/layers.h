#pragma once
// Layers: the shape lists of one pass, drawn in order background, middle, foreground, tooltip. Within an
// order, layers are drawn in the order they first painted, except that any layer can be moved to the top
// of its order (a raised window or menu). That order lasts across frames.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "toolkit/paint/shape.h"
#include "toolkit/paint/shape_transform.h"
#include "toolkit/widget_id.h"

namespace veltrane::toolkit {

enum class LayerOrder : uint8_t { Background = 0, Middle = 1, Foreground = 2, Tooltip = 3 };
inline constexpr size_t kLayerOrderCount = 4;

struct LayerId {
    LayerOrder order = LayerOrder::Middle;
    WidgetId id = WidgetId::from_text("toolkit.layer.main");

    static LayerId background() { return {LayerOrder::Background, WidgetId::from_text("toolkit.layer.background")}; }
    friend bool operator==(const LayerId&, const LayerId&) = default;
};

struct ClippedShape {
    Rect clip_rect;
    Shape shape;
};

// A place in a layer's list, taken now and filled later, so that what is put there lies under the shapes
// added after it was taken.
struct ShapeSlot {
    LayerId layer;
    size_t index = 0;
};

struct LayerShapes {
    LayerId layer;
    std::vector<ClippedShape> shapes;
};

// The drawing order of the layers within each order, kept across frames.
class LayerOrdering {
public:
    // Records a layer that painted; a new one goes on top of its order.
    void note(const LayerId& layer);
    void move_to_top(const LayerId& layer);
    // Position of the layer within its order (a layer never noted ranks last).
    size_t rank(const LayerId& layer) const;

private:
    std::array<std::vector<WidgetId>, kLayerOrderCount> orders_;
};

// The shapes of one pass, per layer, and the layers' drawing order and transforms, which outlast the pass.
class GraphicsLayers {
public:
    void add(const LayerId& layer, const Rect& clip, Shape shape);
    ShapeSlot reserve_slot(const LayerId& layer, const Rect& clip);
    // A slot of an earlier pass (after the list was cleared) is ignored.
    void set_slot(const ShapeSlot& slot, Shape shape);
    void clear() { lists_.clear(); }
    void move_to_top(const LayerId& layer) { ordering_.move_to_top(layer); }
    size_t rank(const LayerId& layer) const { return ordering_.rank(layer); }
    // None removes the layer's transform; an identity transform is kept but changes no shape.
    void set_transform(const LayerId& layer, std::optional<LayerTransform> transform);
    std::optional<LayerTransform> transform(const LayerId& layer) const;

    // Moves the lists out in drawing order.
    std::vector<LayerShapes> take();
    // Maps the shapes and clip rectangles of every layer that has a transform to the screen.
    void apply_transforms(std::vector<LayerShapes>& layers) const;

private:
    std::vector<ClippedShape>& list(const LayerId& layer);
    std::map<std::pair<uint8_t, uint64_t>, std::pair<LayerId, std::vector<ClippedShape>>> lists_;
    LayerOrdering ordering_;
    std::map<std::pair<uint8_t, uint64_t>, LayerTransform> transforms_;
};


}  // namespace veltrane::toolkit
