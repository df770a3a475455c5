#include "toolkit/paint/path_builder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>

#include "toolkit/paint/mesh_writer.h"

namespace veltrane::toolkit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMaxDeviationPx = 0.25f;
constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 1024;

constexpr int kMaxQuarterSegments = (kMaxCircleSegments + 3) / 4;

// Tables made on first use and shared by every thread for as long as the library is loaded. Tables kept per
// thread would be destroyed at each thread's exit, and a library whose objects wait for the exit of a thread
// that outlives it cannot be unloaded: the plug-in's editor draws on the host's own thread.
template <typename Entry, size_t Count>
class SharedTables {
public:
    constexpr SharedTables() = default;
    SharedTables(const SharedTables&) = delete;
    SharedTables& operator=(const SharedTables&) = delete;
    ~SharedTables() {
        for (auto& table : tables_) delete table.load(std::memory_order_acquire);
    }

    // Table `index`, made by `make` unless a thread has made it already (two threads may both make it at
    // once: the first keeps it).
    template <typename Make>
    std::span<const Entry> get(size_t index, Make&& make) {
        if (const std::vector<Entry>* table = tables_[index].load(std::memory_order_acquire)) return *table;
        auto made = std::make_unique<const std::vector<Entry>>(make());
        const std::vector<Entry>* kept = nullptr;
        if (tables_[index].compare_exchange_strong(kept, made.get(), std::memory_order_acq_rel)) return *made.release();
        return *kept;
    }

private:
    std::array<std::atomic<const std::vector<Entry>*>, Count> tables_{};
};

void add_arc_directions(std::vector<Vec2>& directions, float from, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float angle = from + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        directions.push_back({std::cos(angle), std::sin(angle)});
    }
}

int segments_for_radius(float radius_px) {
    if (!(radius_px > kMaxDeviationPx)) return kMinCircleSegments;
    // A chord strays from its arc by r·(1 − cos(θ/2)) for a step of θ.
    const float step = 2.0f * std::acos(1.0f - kMaxDeviationPx / radius_px);
    const float segments = std::ceil(2.0f * kPi / step);
    return static_cast<int>(std::clamp(segments, static_cast<float>(kMinCircleSegments),
                                       static_cast<float>(kMaxCircleSegments)));
}

// Writes the points centre + radius · direction as vertices.
void trace_ring(Vertex* __restrict out, const Vec2* __restrict directions, size_t count, Vec2 centre, float radius,
                uint32_t colour_word) {
    for (size_t i = 0; i < count; ++i) {
        write_solid_vertex(out + i, {centre.x + radius * directions[i].x, centre.y + radius * directions[i].y},
                           colour_word);
    }
}

// Clockwise from the north-west corner: the way into the rectangle, and the corner's index in `radii`.
constexpr Vec2 kInward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr int kCorner[4] = {0, 1, 3, 2};

// The corners of the rectangle grown by `offset`, clockwise from the north-west; the rectangle collapses
// to its centre line where it would turn inside out.
std::array<Vec2, 4> grown_corners(const Rect& rect, float offset) {
    Rect r{rect.min - Vec2{offset, offset}, rect.max + Vec2{offset, offset}};
    if (r.min.x > r.max.x) r.min.x = r.max.x = (rect.min.x + rect.max.x) * 0.5f;
    if (r.min.y > r.max.y) r.min.y = r.max.y = (rect.min.y + rect.max.y) * 0.5f;
    return {r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}};
}

// The four corners of one row: each one's centre and radius, in tracing order.
struct CornerRing {
    float centre_x[4];
    float centre_y[4];
    float radius[4];
    uint32_t colour_word;
};

// Writes the four corner arcs of `count` steps each, one after another: each step's four points are
// worked out side by side.
void trace_corners(Vertex* __restrict out, const CornerStep* __restrict steps, size_t count, const CornerRing& ring) {
    Vertex* const corner_out[4] = {out, out + count, out + 2 * count, out + 3 * count};
    for (size_t j = 0; j < count; ++j) {
        float x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = ring.centre_x[k] + ring.radius[k] * steps[j].x[k];
            y[k] = ring.centre_y[k] + ring.radius[k] * steps[j].y[k];
        }
        for (int k = 0; k < 4; ++k) write_solid_vertex(corner_out[k] + j, {x[k], y[k]}, ring.colour_word);
    }
}

}  // namespace

int circle_segments(float radius_px) {
    // Up to this radius the count comes from a table by whole pixels, rounded up: a larger radius never
    // needs fewer segments, so the bound holds.
    constexpr int kTabled = 1024;
    if (!(radius_px > 0.0f) || radius_px > static_cast<float>(kTabled)) return segments_for_radius(radius_px);
    thread_local std::array<int, kTabled + 1> table{};  // 0: not worked out yet
    int& segments = table[static_cast<size_t>(std::ceil(radius_px))];
    if (segments == 0) segments = segments_for_radius(std::ceil(radius_px));
    return segments;
}

std::span<const Vec2> circle_directions(int segments) {
    segments = std::clamp(segments, 1, kMaxCircleSegments);
    static constinit SharedTables<Vec2, kMaxCircleSegments + 1> tables;
    return tables.get(static_cast<size_t>(segments), [segments] {
        const float n = static_cast<float>(segments);
        std::vector<Vec2> table;
        table.reserve(static_cast<size_t>(segments));
        for (int i = 0; i < segments; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / n;
            table.push_back({std::cos(angle), std::sin(angle)});
        }
        return table;
    });
}

std::span<const Vec2> quarter_arc_directions(int quarter, int segments) {
    segments = std::clamp(segments, 1, kMaxQuarterSegments);
    quarter &= 3;
    static constinit SharedTables<Vec2, 4 * (kMaxQuarterSegments + 1)> tables;
    return tables.get(static_cast<size_t>(quarter * (kMaxQuarterSegments + 1) + segments), [quarter, segments] {
        std::vector<Vec2> table;
        add_arc_directions(table, 0.5f * kPi * static_cast<float>(quarter), segments);
        return table;
    });
}

std::span<const CornerStep> corner_steps(int segments) {
    segments = std::clamp(segments, 1, kMaxQuarterSegments);
    static constinit SharedTables<CornerStep, kMaxQuarterSegments + 1> tables;
    return tables.get(static_cast<size_t>(segments), [segments] {
        // The same unit vectors as the quarter arcs, north-west, north-east, south-east, south-west.
        constexpr int kQuarter[4] = {2, 3, 0, 1};
        std::vector<CornerStep> table(static_cast<size_t>(segments) + 1);
        for (int corner = 0; corner < 4; ++corner) {
            const std::span<const Vec2> arc = quarter_arc_directions(kQuarter[corner], segments);
            for (size_t step = 0; step < table.size(); ++step) {
                table[step].x[corner] = arc[step].x;
                table[step].y[corner] = arc[step].y;
            }
        }
        return table;
    });
}

CircleOutline::CircleOutline(Vec2 c, float r, float pixels_per_point)
    : center(c), radius(r), segments(circle_segments(r * pixels_per_point)), directions(circle_directions(segments)) {
    // The polygon's radius is grown so its area is the circle's.
    const float n = static_cast<float>(segments);
    radius = r * std::sqrt(2.0f * kPi / (n * std::sin(2.0f * kPi / n)));
}

void CircleOutline::trace(Vertex* out, std::span<const OutlineRow> rows) const {
    for (const OutlineRow& row : rows) {
        trace_ring(out, directions.data(), directions.size(), center, std::max(0.0f, radius + row.offset),
                   row.color.word());
        out += directions.size();
    }
}

RoundedRectOutline::RoundedRectOutline(const Rect& r, CornerRadius radius, float pixels_per_point) : rect(r) {
    const float half = std::max(0.0f, std::min(r.width(), r.height()) * 0.5f);
    const uint8_t given[4] = {radius.nw, radius.ne, radius.sw, radius.se};
    for (int i = 0; i < 4; ++i) {
        radii[i] = std::min(static_cast<float>(given[i]), half);
        if (i > 0 && radii[i] == radii[i - 1]) {
            segments[i] = segments[i - 1];  // most rectangles round every corner alike
        } else {
            segments[i] = radii[i] > 0.0f ? std::max(1, (circle_segments(radii[i] * pixels_per_point) + 3) / 4) : 0;
        }
    }
    if (segments[0] > 0 && segments[0] == segments[1] && segments[0] == segments[2] && segments[0] == segments[3]) {
        steps = corner_steps(segments[0]);
        return;
    }
    // The arcs start at π (north-west), 3π/2 (north-east), π/2 (south-west) and 0 (south-east).
    const int quarter[4] = {2, 3, 1, 0};
    for (int i = 0; i < 4; ++i) {
        if (segments[i] > 0) directions[i] = quarter_arc_directions(quarter[i], segments[i]);
    }
}

void RoundedRectOutline::trace(Vertex* out, std::span<const OutlineRow> rows) const {
    if (!steps.empty()) {
        // Corners with one segment count go side by side, a step of all four at a time: most arcs have a
        // handful of points, so a loop per corner spent more on starting than on points.
        for (const OutlineRow& row : rows) {
            const std::array<Vec2, 4> sharp = grown_corners(rect, row.offset);
            CornerRing ring;
            for (int k = 0; k < 4; ++k) {
                ring.radius[k] = std::max(0.0f, radii[kCorner[k]] + row.offset);
                ring.centre_x[k] = sharp[k].x + kInward[k].x * ring.radius[k];
                ring.centre_y[k] = sharp[k].y + kInward[k].y * ring.radius[k];
            }
            ring.colour_word = row.color.word();
            trace_corners(out, steps.data(), steps.size(), ring);
            out += 4 * steps.size();
        }
        return;
    }
    for (const OutlineRow& row : rows) {
        const std::array<Vec2, 4> sharp = grown_corners(rect, row.offset);
        const uint32_t colour_word = row.color.word();
        for (int k = 0; k < 4; ++k) {
            const int i = kCorner[k];
            if (segments[i] == 0) {
                write_solid_vertex(out++, sharp[k], colour_word);
                continue;
            }
            const float radius = std::max(0.0f, radii[i] + row.offset);
            const Vec2 centre{sharp[k].x + kInward[k].x * radius, sharp[k].y + kInward[k].y * radius};
            trace_ring(out, directions[i].data(), directions[i].size(), centre, radius, colour_word);
            out += directions[i].size();
        }
    }
}

}  // namespace veltrane::toolkit
