#pragma once
// Test support: a painter of the tests' own that records what icons add, and the shape facts the icon
// tests compare (kind, points, radii, stroke, colours, extent).

#include <optional>
#include <string>
#include <vector>

#include "toolkit/paint/layers.h"
#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit::testing {

// Records the shapes painted through `painter()` since the last `take()`; the clip is wide open.
class ShapeRecorder {
public:
    ShapeRecorder();
    const toolkit::Painter& painter() const { return painter_; }
    std::vector<toolkit::Shape> take();

private:
    toolkit::GraphicsLayers layers_;
    toolkit::Painter painter_;
};

// The smallest rectangle holding everything the shape covers (strokes and their widths included).
toolkit::Rect covered_rect(const toolkit::Shape& shape);

// A readable difference between two shapes (kind, geometry within `tolerance` points, colours, stroke); none
// when they match.
std::optional<std::string> shape_difference(const toolkit::Shape& a, const toolkit::Shape& b, float tolerance);

// Shape lists compared in order; the first difference, with its index.
std::optional<std::string> shapes_difference(const std::vector<toolkit::Shape>& a, const std::vector<toolkit::Shape>& b,
                                             float tolerance);

}  // namespace veltrane::ui_kit::testing
