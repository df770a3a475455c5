#include "toolkit/paint/tessellator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

#include "toolkit/paint/mesh_writer.h"
#include "toolkit/paint/path_builder.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kClear{};
// Miter vectors of very sharp corners are capped at this many half widths.
constexpr float kMaxMiter = 3.0f;

// Twelve indices: four triangles of a fan, or two quads of a band.
using IndexRun = std::array<uint32_t, 12>;

// Writes `repeats` runs of indices, each the one before plus `step`, and returns the end. The run stays in
// registers and goes out in whole vector stores.
uint32_t* repeat_run(uint32_t* __restrict out, IndexRun run, const IndexRun& step, size_t repeats) {
    for (size_t r = 0; r < repeats; ++r, out += run.size()) {
        for (size_t k = 0; k < run.size(); ++k) {
            out[k] = run[k];
            run[k] += step[k];
        }
    }
    return out;
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Rect& r) { return finite(r.min) && finite(r.max); }
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Whether the tessellated shape may hold an infinity or NaN though its input passed the checks: user
// meshes always may; drawn shapes only with coordinates or sizes so large that arithmetic on them
// overflows. Below this bound, the offsets, radii and miters the tessellator adds stay far from it.
bool may_overflow(const Shape& shape) {
    constexpr float kSafe = 1e15f;
    const auto safe = [](float v) { return std::fabs(v) <= kSafe; };
    const auto safe_point = [&](Vec2 p) { return safe(p.x) && safe(p.y); };
    return std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape>) {
                return !(safe_point(s.rect.min) && safe_point(s.rect.max) && safe(s.stroke.width));
            } else if constexpr (std::is_same_v<T, CircleShape>) {
                return !(safe_point(s.center) && safe(s.radius) && safe(s.stroke.width));
            } else if constexpr (std::is_same_v<T, SegmentShape>) {
                return !(safe_point(s.a) && safe_point(s.b) && safe(s.stroke.width));
            } else if constexpr (std::is_same_v<T, PathShape>) {
                return !(std::all_of(s.points.begin(), s.points.end(), safe_point) && safe(s.stroke.width));
            } else if constexpr (std::is_same_v<T, ShadowShape>) {
                return !(safe_point(s.rect.min) && safe_point(s.rect.max) && safe(s.blur));
            } else {
                return true;
            }
        },
        shape);
}

// Recycled buffers pass from mesh to mesh in frame order and keep their room, so whenever meshes move to other
// places each buffer grows to the largest mesh it meets, and in time the frame's buffers would hold its count of
// meshes times its largest one. Once they hold more than twice the room their meshes need, beyond an allowance
// of 4,096 elements a buffer, every buffer with more than that is cut to its mesh; meshes that move now and then
// are not cut frame after frame.
constexpr size_t kRecycledAllowance = 4096;

template <typename T>
bool oversized(const std::vector<T>& buffer) {
    return buffer.capacity() > 2 * buffer.size() + kRecycledAllowance;
}

void trim_recycled_buffers(std::vector<ClippedPrimitive>& primitives) {
    size_t room = 0;
    size_t needed = 0;
    for (const ClippedPrimitive& p : primitives) {
        room += p.mesh.vertices.capacity() * sizeof(Vertex) + p.mesh.indices.capacity() * sizeof(uint32_t);
        needed += p.mesh.vertices.size() * sizeof(Vertex) + p.mesh.indices.size() * sizeof(uint32_t);
    }
    const size_t allowance = primitives.size() * kRecycledAllowance * (sizeof(Vertex) + sizeof(uint32_t));
    if (room <= 2 * needed + allowance) return;
    for (ClippedPrimitive& p : primitives) {
        if (oversized(p.mesh.vertices)) p.mesh.vertices.shrink_to_fit();
        if (oversized(p.mesh.indices)) p.mesh.indices.shrink_to_fit();
    }
}

class Tessellator {
public:
    // `recycled`: primitives of an earlier frame whose buffers are reused.
    Tessellator(float pixels_per_point, std::vector<ClippedPrimitive> recycled)
        : ppp_(pixels_per_point > 0.0f && std::isfinite(pixels_per_point) ? pixels_per_point : 1.0f),
          feather_(1.0f / ppp_),
          spare_(std::move(recycled)) {
        // Primitives that pointed to a shared mesh own no buffers: without them the spares line up with the
        // meshes written, so a frame like the last one gets each mesh's own buffers back.
        std::erase_if(spare_, [](const ClippedPrimitive& p) { return p.mesh.vertices.capacity() == 0; });
        std::reverse(spare_.begin(), spare_.end());  // taken from the back, first one first
    }

    void shape(const Rect& clip, const Shape& shape);
    std::vector<ClippedPrimitive> finish();

private:
    // Points the writer at the mesh for the clip and texture: the last one, or a new one.
    void use_mesh(const Rect& clip, TextureId texture);
    // Drops the last primitive when it drew nothing; call with the writer finished.
    void drop_empty_last();
    void rect(const RectShape& s);
    void circle(const CircleShape& s);
    void path(std::span<const Vec2> points, bool closed, Color32 fill, const PathStroke& stroke);
    void user_mesh(const Mesh& m);
    // A primitive of its own that points to the shared mesh.
    void shared_mesh(const Rect& clip, const SharedMesh& m);
    void shadow(const ShadowShape& s);

    // Outlines traced at offsets from their edge (circles, rounded rectangles).
    template <typename Outline>
    void fill_outline(const Outline& outline, Color32 color, float feather);
    template <typename Outline>
    void stroke_outline(const Outline& outline, float centre_offset, float width, Color32 color);
    // Appends the outline traced at each row's offset, one row of vertices after another; returns the
    // first row's first index.
    template <typename Outline>
    uint32_t add_outline_rows(const Outline& outline, std::span<const OutlineRow> rows);
    // Joins `rows` closed rows of `count` vertices each, one after another from `first`, each to the
    // next point to point.
    void join_rows(uint32_t first, uint32_t rows, uint32_t count);

    // Polylines: the current path is in `points_`.
    void prepare_path(bool closed);
    void fill_convex(Color32 color);
    void stroke(bool closed, float width, Color32 color, const std::vector<Color32>* colors);

    float ppp_;
    float feather_;  // one physical pixel, in points
    std::vector<ClippedPrimitive> out_;
    std::vector<ClippedPrimitive> spare_;
    MeshWriter mesh_;  // the last of out_
    std::vector<Vec2> points_;
    std::vector<Vec2> normals_;
    std::vector<Color32> colors_;  // of the current path's vertices, when a callback gives them
};

void Tessellator::use_mesh(const Rect& clip, TextureId texture) {
    if (!out_.empty() && out_.back().shared.empty() && out_.back().clip_rect == clip &&
        out_.back().mesh.texture_id == texture) {
        return;
    }
    mesh_.finish();
    drop_empty_last();
    if (spare_.empty()) {
        out_.push_back({clip, {}});
    } else {
        // Large meshes are rebuilt every frame; keeping their buffers spares the allocator, the page faults
        // of fresh memory and the zero-filling of grown buffers.
        out_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        out_.back().clip_rect = clip;
        out_.back().shared = {};
    }
    out_.back().mesh.texture_id = texture;
    mesh_.start(out_.back().mesh);
}

void Tessellator::drop_empty_last() {
    if (out_.empty() || !out_.back().drawn_mesh().empty()) return;
    // Its buffers go back to be the next mesh's.
    if (out_.back().mesh.vertices.capacity() > 0) spare_.push_back(std::move(out_.back()));
    out_.pop_back();
}

void Tessellator::shape(const Rect& clip, const Shape& shape) {
    if (!finite(clip) || !(clip.min.x < clip.max.x) || !(clip.min.y < clip.max.y)) return;
    if (const auto* shared = std::get_if<SharedMeshShape>(&shape)) return shared_mesh(clip, shared->mesh);
    const TextureId texture = std::holds_alternative<MeshShape>(shape) ? std::get<MeshShape>(shape).mesh.texture_id
                                                                        : kFontTexture;
    use_mesh(clip, texture);
    const size_t vertex_mark = mesh_.vertex_count();
    const size_t index_mark = mesh_.index_count();
    std::visit(
        [this](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape>) rect(s);
            if constexpr (std::is_same_v<T, CircleShape>) circle(s);
            if constexpr (std::is_same_v<T, SegmentShape>) {
                const Vec2 ends[2] = {s.a, s.b};
                path(ends, false, {}, PathStroke{s.stroke.width, s.stroke.color, {}});
            }
            if constexpr (std::is_same_v<T, PathShape>) path(s.points, s.closed, s.fill, s.stroke);
            if constexpr (std::is_same_v<T, MeshShape>) user_mesh(s.mesh);
            if constexpr (std::is_same_v<T, ShadowShape>) shadow(s);
            // Glyph quads the fonts made at the end of the frame, on the font texture.
            if constexpr (std::is_same_v<T, TextShape>) user_mesh(s.glyphs);
        },
        shape);
    // Geometry that overflowed on the way yields nothing.
    if (may_overflow(shape) && !all_finite(mesh_.vertices_from(vertex_mark))) mesh_.truncate(vertex_mark, index_mark);
}

std::vector<ClippedPrimitive> Tessellator::finish() {
    mesh_.finish();
    std::erase_if(out_, [](const ClippedPrimitive& p) { return p.drawn_mesh().empty(); });
    trim_recycled_buffers(out_);
    return std::move(out_);
}

void Tessellator::rect(const RectShape& s) {
    const Rect& r = s.rect;
    if (!finite(r) || !(r.min.x <= r.max.x) || !(r.min.y <= r.max.y)) return;
    const RoundedRectOutline outline(r, s.radius, ppp_);
    const bool has_area = r.width() > 0.0f && r.height() > 0.0f;
    if (!s.fill.is_transparent() && has_area) fill_outline(outline, s.fill, feather_);
    if (s.stroke.is_empty() || !std::isfinite(s.stroke.width)) return;
    const float w = s.stroke.width;
    switch (s.stroke_kind) {
        case StrokeKind::Inside:
            // A stroke as wide as half the short side covers the whole rectangle.
            if (w * 2.0f >= std::min(r.width(), r.height())) {
                if (has_area) fill_outline(outline, s.stroke.color, feather_);
            } else {
                stroke_outline(outline, -0.5f * w, w, s.stroke.color);
            }
            break;
        case StrokeKind::Middle: stroke_outline(outline, 0.0f, w, s.stroke.color); break;
        case StrokeKind::Outside: stroke_outline(outline, 0.5f * w, w, s.stroke.color); break;
    }
}

void Tessellator::circle(const CircleShape& s) {
    if (!finite(s.center) || !std::isfinite(s.radius) || !(s.radius > 0.0f)) return;
    const CircleOutline outline(s.center, s.radius, ppp_);
    if (!s.fill.is_transparent()) fill_outline(outline, s.fill, feather_);
    if (!s.stroke.is_empty() && std::isfinite(s.stroke.width)) stroke_outline(outline, 0.0f, s.stroke.width, s.stroke.color);
}

void Tessellator::path(std::span<const Vec2> points, bool closed, Color32 fill, const PathStroke& st) {
    if (!std::all_of(points.begin(), points.end(), [](Vec2 p) { return finite(p); })) return;
    points_.assign(points.begin(), points.end());
    prepare_path(closed);
    if (points_.size() < 2) return;
    if (closed && points_.size() >= 3 && !fill.is_transparent()) fill_convex(fill);
    if (!(st.width > 0.0f) || !std::isfinite(st.width)) return;
    if (st.callback) {
        Rect bounds{points_.front(), points_.front()};
        for (Vec2 p : points_) {
            bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
            bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
        }
        colors_.clear();
        for (Vec2 p : points_) colors_.push_back(premultiplied((*st.callback)(bounds, p)));
        stroke(closed, st.width, {}, &colors_);
    } else if (!st.color.is_transparent()) {
        stroke(closed, st.width, st.color, nullptr);
    }
}

void Tessellator::user_mesh(const Mesh& m) {
    if (!indices_in_range(m)) return;
    const uint32_t base = mesh_.vertex_count();
    Vertex* vertex = mesh_.reserve_vertices(m.vertices.size());
    for (const Vertex& v : m.vertices) *vertex++ = {v.pos, v.uv, premultiplied(v.color)};
    uint32_t* index = mesh_.reserve_indices(m.indices.size());
    for (uint32_t i : m.indices) *index++ = base + i;
}

void Tessellator::shared_mesh(const Rect& clip, const SharedMesh& m) {
    if (m.empty()) return;
    mesh_.finish();
    drop_empty_last();
    // The spare primitives keep their buffers for the meshes written later.
    out_.push_back({clip, {}, m});
}

void Tessellator::shadow(const ShadowShape& s) {
    const Rect& r = s.rect;
    if (s.color.is_transparent() || !finite(r) || !std::isfinite(s.blur)) return;
    if (!(r.width() > 0.0f) || !(r.height() > 0.0f)) return;
    // The edge fades over the blur width, centred on the edge, so the shadow keeps the rectangle's area.
    const float feather = std::min(std::max(s.blur, feather_), std::min(r.width(), r.height()));
    fill_outline(RoundedRectOutline(r, s.radius, ppp_), s.color, feather);
}

template <typename Outline>
uint32_t Tessellator::add_outline_rows(const Outline& outline, std::span<const OutlineRow> rows) {
    const uint32_t start = mesh_.vertex_count();
    outline.trace(mesh_.reserve_vertices(outline.point_count() * rows.size()), rows);
    return start;
}

// The inner row filled as a fan, the band to the outer row fading to transparent.
template <typename Outline>
void Tessellator::fill_outline(const Outline& outline, Color32 color, float feather) {
    const auto n = static_cast<uint32_t>(outline.point_count());
    if (n < 3) return;
    const OutlineRow rows[2] = {{-0.5f * feather, color}, {0.5f * feather, kClear}};
    const uint32_t in = add_outline_rows(outline, rows);
    uint32_t* __restrict fan = mesh_.reserve_indices(3 * size_t{n - 2});
    // Triangles (in, in + i - 1, in + i) for i from 2, four at a time.
    constexpr IndexRun kFourOn{0, 4, 4, 0, 4, 4, 0, 4, 4, 0, 4, 4};
    const uint32_t runs = (n - 2) / 4;
    fan = repeat_run(fan, {in, in + 1, in + 2, in, in + 2, in + 3, in, in + 3, in + 4, in, in + 4, in + 5}, kFourOn,
                     runs);
    for (uint32_t i = 2 + 4 * runs; i < n; ++i, fan += 3) fan[0] = in, fan[1] = in + i - 1, fan[2] = in + i;
    join_rows(in, 2, n);
}

// A closed stroke whose centre line lies `centre_offset` outside the outline. Lines thinner than a pixel
// are drawn one pixel wide with their colour scaled by the width, so they keep their weight.
template <typename Outline>
void Tessellator::stroke_outline(const Outline& outline, float centre_offset, float width, Color32 color) {
    const float width_px = width * ppp_;
    const float h = 0.5f * feather_;
    const float o = centre_offset;
    const bool thin = width_px <= 1.0f;
    const Color32 c = thin ? scale_colour(color, width_px) : color;
    const OutlineRow thin_rows[3] = {{o + feather_, kClear}, {o + 0.0f, c}, {o + -feather_, kClear}};
    const OutlineRow thick_rows[4] = {{o + (0.5f * width + h), kClear}, {o + (0.5f * width - h), color},
                                      {o + (-0.5f * width + h), color}, {o + (-0.5f * width - h), kClear}};
    const std::span<const OutlineRow> rows = thin ? std::span<const OutlineRow>(thin_rows) : std::span<const OutlineRow>(thick_rows);
    const uint32_t first = add_outline_rows(outline, rows);
    join_rows(first, static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(outline.point_count()));
}

void Tessellator::join_rows(uint32_t first, uint32_t rows, uint32_t count) {
    if (count == 0 || rows < 2) return;
    uint32_t* __restrict out = mesh_.reserve_indices(6 * size_t{count} * (rows - 1));
    const auto quad = [&out](uint32_t a_i, uint32_t a_j, uint32_t b_i, uint32_t b_j) {
        out[0] = a_i, out[1] = a_j, out[2] = b_j;
        out[3] = a_i, out[4] = b_j, out[5] = b_i;
        out += 6;
    };
    // Two quads at a time, then the odd one; the last quad wraps round to the first points.
    constexpr IndexRun kTwoOn{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const uint32_t runs = (count - 1) / 2;
    for (uint32_t row = 0; row + 1 < rows; ++row) {
        const uint32_t a = first + row * count, b = a + count;
        out = repeat_run(out, {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1}, kTwoOn, runs);
        for (uint32_t i = 2 * runs; i + 1 < count; ++i) quad(a + i, a + i + 1, b + i, b + i + 1);
        quad(a + count - 1, a, b + count - 1, b);
    }
}

// Drops repeated points and works out, per point, the miter vector that moves an edge by one unit
// outward (for a closed path) or to the left of the direction of travel (for an open one).
void Tessellator::prepare_path(bool closed) {
    auto same = [](Vec2 a, Vec2 b) { return length(a - b) < 1e-5f; };
    points_.erase(std::unique(points_.begin(), points_.end(), same), points_.end());
    if (closed && points_.size() > 1 && same(points_.front(), points_.back())) points_.pop_back();
    const size_t n = points_.size();
    normals_.assign(n, {});
    if (n < 2) return;

    auto edge_normal = [this](size_t from, size_t to) {
        const Vec2 d = points_[to] - points_[from];
        const float len = length(d);
        return Vec2{d.y / len, -d.x / len};
    };
    float orientation = 1.0f;
    if (closed) {
        double twice_area = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = points_[i], b = points_[(i + 1) % n];
            twice_area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        orientation = twice_area < 0.0 ? -1.0f : 1.0f;
    }
    // Each edge's normal is worked out once: the one after a point is the one before the next.
    Vec2 n0 = closed ? edge_normal(n - 1, 0) : edge_normal(0, 1);
    for (size_t i = 0; i < n; ++i) {
        const bool has_next = closed || i + 1 < n;
        const Vec2 n1 = has_next ? edge_normal(i, i + 1 == n ? 0 : i + 1) : n0;
        Vec2 m = (n0 + n1) * 0.5f;
        const float len_sq = m.x * m.x + m.y * m.y;
        if (len_sq * kMaxMiter * kMaxMiter < 1.0f) {
            m = len_sq > 0.0f ? m * (kMaxMiter / std::sqrt(len_sq)) : n0;
        } else {
            m = m * (1.0f / len_sq);
        }
        normals_[i] = m * orientation;
        n0 = n1;
    }
}

void Tessellator::fill_convex(Color32 color) {
    const size_t n = points_.size();
    if (n < 3) return;
    const uint32_t base = mesh_.vertex_count();
    const float half = feather_ * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        mesh_.add_vertex(points_[i] - normals_[i] * half, color);
        mesh_.add_vertex(points_[i] + normals_[i] * half, kClear);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + static_cast<uint32_t>(n) - 1) % static_cast<uint32_t>(n);
        const uint32_t in_i = base + 2 * i, out_i = in_i + 1, in_j = base + 2 * j, out_j = in_j + 1;
        if (i >= 2) mesh_.add_triangle(base, base + 2 * (i - 1), in_i);
        mesh_.add_triangle(in_i, in_j, out_j);
        mesh_.add_triangle(out_j, out_i, in_i);
    }
}

// A stroke of `width` points along the prepared path. Lines thinner than a pixel are drawn one pixel
// wide with their colour scaled by the width, so they keep their weight.
void Tessellator::stroke(bool closed, float width, Color32 color, const std::vector<Color32>* colors) {
    const size_t n = points_.size();
    if (n < 2) return;
    const uint32_t base = mesh_.vertex_count();
    const float width_px = width * ppp_;
    const bool thin = width_px <= 1.0f;
    const uint32_t per_point = thin ? 3 : 4;
    const float half_feather = feather_ * 0.5f;
    const float outer = thin ? feather_ : width * 0.5f + half_feather;
    const float inner = thin ? 0.0f : width * 0.5f - half_feather;
    const size_t segments = closed ? n : n - 1;
    const size_t triangles = segments * 2 * (per_point - 1) + (closed ? 0 : 2 * (per_point - 2));
    Vertex* vertex = mesh_.reserve_vertices(n * per_point);
    uint32_t* index = mesh_.reserve_indices(3 * triangles);
    const auto triangle = [&index](uint32_t a, uint32_t b, uint32_t c) {
        index[0] = a, index[1] = b, index[2] = c;
        index += 3;
    };

    if (thin && !colors) color = scale_colour(color, width_px);
    for (size_t i = 0; i < n; ++i) {
        Color32 c = color;
        if (colors) c = thin ? scale_colour((*colors)[i], width_px) : (*colors)[i];
        Vec2 p = points_[i];
        const Vec2 m = normals_[i];
        // Open ends: the fringe reaches half a pixel past the end, the solid part stops half a pixel short.
        Vec2 out_shift{}, in_shift{};
        if (!closed && (i == 0 || i + 1 == n)) {
            const Vec2 tangent = i == 0 ? points_[0] - points_[1] : points_[n - 1] - points_[n - 2];
            const Vec2 t = tangent * (1.0f / length(tangent));
            out_shift = t * half_feather;
            in_shift = t * -half_feather;
        }
        *vertex++ = {p + out_shift + m * outer, kWhiteUv, kClear};
        if (thin) {
            *vertex++ = {p + in_shift, kWhiteUv, c};
        } else {
            *vertex++ = {p + in_shift + m * inner, kWhiteUv, c};
            *vertex++ = {p + in_shift - m * inner, kWhiteUv, c};
        }
        *vertex++ = {p + out_shift - m * outer, kWhiteUv, kClear};
    }
    for (size_t s = 0; s < segments; ++s) {
        const uint32_t a = base + static_cast<uint32_t>(s) * per_point;
        const uint32_t b = s + 1 == n ? base : a + per_point;  // a closed path's last segment wraps round
        for (uint32_t k = 0; k + 1 < per_point; ++k) {
            triangle(a + k, a + k + 1, b + k + 1);
            triangle(a + k, b + k + 1, b + k);
        }
    }
    if (!closed) {
        // End caps: the band between the fringe and the shortened solid part.
        for (uint32_t end : {base, base + static_cast<uint32_t>(n - 1) * per_point}) {
            for (uint32_t k = 1; k + 1 < per_point; ++k) triangle(end, end + k, end + k + 1);
        }
    }
}

}  // namespace

std::vector<ClippedPrimitive> tessellate_shapes(const std::vector<ClippedShape>& shapes, float pixels_per_point,
                                               std::vector<ClippedPrimitive> recycled) {
    Tessellator tessellator(pixels_per_point, std::move(recycled));
    for (const ClippedShape& s : shapes) tessellator.shape(s.clip_rect, s.shape);
    return tessellator.finish();
}

void release_shared_meshes(std::vector<ClippedPrimitive>& primitives) {
    for (ClippedPrimitive& p : primitives) p.shared = {};
}

std::vector<ClippedPrimitive> tessellate_layers(const std::vector<LayerShapes>& layers, float pixels_per_point,
                                               std::vector<ClippedPrimitive> recycled) {
    Tessellator tessellator(pixels_per_point, std::move(recycled));
    for (const LayerShapes& layer : layers) {
        for (const ClippedShape& s : layer.shapes) tessellator.shape(s.clip_rect, s.shape);
    }
    return tessellator.finish();
}

}  // namespace veltrane::toolkit
