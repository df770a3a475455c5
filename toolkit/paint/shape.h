#pragma once
// The shapes a painter collects. Geometry is in points; colours are premultiplied. A shape with
// non-finite geometry is valid to add and tessellates to nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/paint/paint_style.h"
#include "toolkit/text/text_layout.h"

namespace veltrane::toolkit {

// Where a rectangle's stroke lies: inside the rectangle, centred on its edge, or outside it.
enum class StrokeKind : uint8_t { Inside, Middle, Outside };

struct RectShape {
    Rect rect;
    CornerRadius radius;
    Color32 fill;
    Stroke stroke;
    StrokeKind stroke_kind = StrokeKind::Inside;
};

struct CircleShape {
    Vec2 center;
    float radius = 0.0f;
    Color32 fill;
    Stroke stroke;  // centred on the circle
};

struct SegmentShape {
    Vec2 a;
    Vec2 b;
    Stroke stroke;
};

// Colours a path stroke per vertex: called with the path's bounding rectangle and the vertex position.
// Shared between shapes by reference counting.
using VertexColorFn = std::function<Color32(const Rect& bounds, Vec2 pos)>;

struct PathStroke {
    float width = 0.0f;
    Color32 color;                                  // when no callback is set
    std::shared_ptr<const VertexColorFn> callback;  // per-vertex colour, else none
};

// An open or closed polyline; a closed path may be filled, which assumes the polygon is convex.
struct PathShape {
    std::vector<Vec2> points;
    bool closed = false;
    Color32 fill;
    PathStroke stroke;
};

// Triangles drawn as given: solid meshes sample the white texel at (0, 0); images use their own texture.
struct MeshShape {
    Mesh mesh;
};

// A mesh kept across frames, drawn without copying it (see SharedMesh). A shape that must change it on
// the way to the screen (a layer's transform, a fade) draws a changed copy instead.
struct SharedMeshShape {
    SharedMesh mesh;
};

// The toolkit's soft shadow: a filled rounded rectangle whose edge fades over the blur width.
struct ShadowShape {
    Rect rect;
    CornerRadius radius;
    float blur = 0.0f;
    Color32 color;
};

// A shadow under `rect`: the rectangle moved by the offset and grown by the spread on every side, each
// corner radius increased by the spread (capped at 255), filled with the colour and blurred over the
// blur width.
ShadowShape shadow_shape(const Shadow& shadow, const Rect& rect, CornerRadius radius);

// Laid-out text with its top left at `pos`, each glyph in its section's colour (or the override colour),
// times the opacity. The context's fonts turn it into glyph quads on the font texture when the frame
// ends, so the atlas changes of every glyph go out with that frame; until then `glyphs` is empty.
struct TextShape {
    Vec2 pos;
    std::shared_ptr<const Galley> galley;
    std::optional<Color32> override_color;
    float opacity = 1.0f;
    Mesh glyphs;
};

using Shape = std::variant<RectShape, CircleShape, SegmentShape, PathShape, MeshShape, SharedMeshShape, ShadowShape,
                           TextShape>;

// The galley as a shape with its top left at `pos`; the override colour replaces every section's colour.
Shape galley_shape(Vec2 pos, std::shared_ptr<const Galley> galley, std::optional<Color32> override_color = {});

// Shapes with the pattern of a dashed line along `points`: segments of `dash` points, `gap` apart.
std::vector<Shape> dashed_line(const std::vector<Vec2>& points, Stroke stroke, float dash, float gap);

// Every colour of the shape, vertex colours and a stroke's colour callback included, scaled by the
// factor (byte scaling).
void scale_shape_colours(Shape& shape, float factor);

}  // namespace veltrane::toolkit
