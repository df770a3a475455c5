// Random triangles against the slow reference: the row walk must cover exactly the pixel centres the
// reference covers, with the same f32 attribute values, and shared edges must leave no gap and no overlap.

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "raster/mesh/tests/triangle_generator.h"
#include "raster/mesh/tests/walk_support.h"
#include "raster/tests/reference_rasterizer.h"

namespace veltrane::raster {
namespace {

using reference::ReferencePixel;
using testing::heavy_test_divisor;
using testing::test_seed;
using testing::walk_pixels;

// Checks the row walk in three ways, each at both edge precisions and from a seed that failure
// messages print. Random triangles must give the same pixels, in the same order and with the same
// attribute bits, as the reference. Convex polygons cut into fans must cover each centre as often
// as a direct test against the polygon's own edges says. Last, the attributes are compared with
// weights worked out in double precision, which catches an error that walk and reference might
// share. Each test also demands a minimum of useful cases, so it cannot pass on empty input.
constexpr EdgePrecision both_precisions[] = {EdgePrecision::Fine, EdgePrecision::Coarse};

const char* name(EdgePrecision precision) { return precision == EdgePrecision::Fine ? "Fine" : "Coarse"; }

// The %a format writes floats in hexadecimal without rounding, so a failing case can be rebuilt
// bit for bit from the message.
std::string describe(const std::array<Vec2, 3>& t, const PixelRect& clip) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "triangle (%a, %a) (%a, %a) (%a, %a), clip %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64, t[0].x,
                  t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, clip.x0, clip.y0, clip.x1, clip.y1);
    return text;
}

// Stricter than comparing floats: 0.0 and -0.0 count as different, while two NaNs with equal bits
// count as the same.
bool same_bits(const Lanes& a, const Lanes& b) {
    for (int l = 0; l < 4; ++l) {
        if (std::bit_cast<std::uint32_t>(a[l]) != std::bit_cast<std::uint32_t>(b[l])) return false;
    }
    return true;
}

// The first place where the walk and the reference differ, or an empty text.
std::string first_difference(const std::vector<ReferencePixel>& walked, const std::vector<ReferencePixel>& expected) {
    // The common part is compared first, so a pixel missing in the middle is reported where the
    // lists part and not merely as a different length. Both lists must be in the same order.
    const std::size_t n = std::min(walked.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ReferencePixel& w = walked[i];
        const ReferencePixel& e = expected[i];
        if (w.x != e.x || w.y != e.y) {
            return "pixel " + std::to_string(i) + ": walk (" + std::to_string(w.x) + ", " + std::to_string(w.y) +
                   "), reference (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
        }
        if (!same_bits(w.attribute, e.attribute)) {
            return "attribute at (" + std::to_string(w.x) + ", " + std::to_string(w.y) + ")";
        }
    }
    // Reached only when the common part agrees, so the longer list has extra pixels at its end.
    if (walked.size() != expected.size()) {
        return "walk covers " + std::to_string(walked.size()) + " pixels, reference " + std::to_string(expected.size());
    }
    return {};
}

std::array<Lanes, 3> random_attribute(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::array<Lanes, 3> out;
    for (Lanes& lanes : out) {
        for (float& v : lanes) v = unit(random);
    }
    return out;
}

TEST(CoverageProperty, RowWalkCoversExactlyTheReferencePixels) {
    const int count = 100000 / heavy_test_divisor;
    for (EdgePrecision precision : both_precisions) {
        const std::uint32_t seed = test_seed(0x5eed0029u);
        testing::TriangleGenerator generator(seed);
        // A separate generator for the attributes keeps their draws from shifting the sequence of
        // triangles.
        std::mt19937 attribute_random(seed);
        int present = 0;
        int covering = 0;
        for (int i = 0; i < count; ++i) {
            const auto c = generator.next(precision);
            const std::array<Lanes, 3> attribute = random_attribute(attribute_random);
            const auto expected = reference::rasterize_triangle(c.positions, c.clip, precision, attribute);
            const std::optional<EdgeSetup> setup = testing::setup_at(precision, c.positions, c.clip);
            // A triangle without a set-up counts as covering nothing, so the reference must then
            // be empty too.
            const auto walked = setup ? walk_pixels(*setup, attribute) : std::vector<ReferencePixel>{};
            const std::string difference = first_difference(walked, expected);
            ASSERT_TRUE(difference.empty()) << name(precision) << ", seed " << seed << ", case " << i << ": "
                                            << describe(c.positions, c.clip) << ": " << difference;
            present += setup.has_value();
            covering += !expected.empty();
        }
        // The mix must exercise both outcomes, or the comparison proves little.
        EXPECT_GT(covering, count / 5) << name(precision);
        EXPECT_LT(covering, count) << name(precision);
        // Every covering case has a set-up, since the walk has matched the reference by now. A
        // larger count of set-ups therefore proves that at least one covered no centre.
        EXPECT_GT(present, covering) << name(precision) << ": no set-up that covers no centre";
    }
}

// A convex polygon with its vertices in fixed point, counter-clockwise on screen (positive area).
struct Polygon {
    // Kept as floats, because the walk takes floats; polygon_coverage converts them to fixed point
    // for itself.
    std::vector<Vec2> vertices;
};

// Takes points on an ellipse in order of angle, which makes them convex before any rounding, then
// checks the fixed-point result. Returns nothing if fewer than three distinct vertices remain or a
// corner bends inwards.
std::optional<Polygon> random_convex_polygon(std::mt19937& random, EdgePrecision precision, float extent) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Three to eight vertices, before repeats are dropped.
    int n = 3 + static_cast<int>(random() % 6);
    const float cx = unit(random) * extent;
    const float cy = unit(random) * extent;
    const float rx = 1.0f + unit(random) * extent;
    const float ry = random() % 2 ? rx : 1.0f + unit(random) * extent;
    std::vector<float> angles(n);
    for (float& a : angles) a = unit(random) * 2.0f * std::numbers::pi_v<float>;
    // Rising angles give the vertices the positive winding that the convexity check below expects.
    std::sort(angles.begin(), angles.end());
    Polygon polygon;
    // Style 0 leaves the points as drawn, 1 rounds them to 1/256 of a pixel and 2 puts them on
    // pixel centres, where edges often run exactly through centres and the fill rule has to
    // decide.
    const int style = static_cast<int>(random() % 3);
    for (float a : angles) {
        Vec2 p{cx + rx * std::cos(a), cy + ry * std::sin(a)};
        if (style == 1) p = {std::round(p.x * 256.0f) / 256.0f, std::round(p.y * 256.0f) / 256.0f};
        if (style == 2) p = {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};  // pixel centres
        polygon.vertices.push_back(p);
    }
    // Snapping can merge neighbours, which leaves an edge without a direction: keep one of them. It can
    // also bend a nearly straight corner inwards; such polygons are not convex.
    std::vector<reference::FixedVertex> fixed;
    // Runs parallel to the fixed list: the same index is the same vertex in both.
    std::vector<Vec2> kept;
    for (const Vec2& p : polygon.vertices) {
        const reference::FixedVertex f{*reference::fixed_coordinate(p.x, precision),
                                       *reference::fixed_coordinate(p.y, precision)};
        // The first vertex is compared as well as the last one kept, because the polygon closes
        // and its two ends are neighbours.
        const bool repeats = !fixed.empty() && ((f.x == fixed.back().x && f.y == fixed.back().y) ||
                                                (f.x == fixed.front().x && f.y == fixed.front().y));
        if (repeats) continue;
        fixed.push_back(f);
        kept.push_back(p);
    }
    polygon.vertices = kept;
    n = static_cast<int>(kept.size());
    if (n < 3) return std::nullopt;
    for (int i = 0; i < n; ++i) {
        const auto& a = fixed[i];
        const auto& b = fixed[(i + 1) % n];
        const auto& c = fixed[(i + 2) % n];
        // Zero passes, so three vertices in a line may stay: (0, 0), (4, 0), (8, 0) gives 4 × 0 -
        // 0 × 8 = 0.
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) return std::nullopt;
    }
    return polygon;
}

std::string describe(const Polygon& polygon) {
    std::string text = ", polygon";
    char point[80];
    for (const Vec2& p : polygon.vertices) {
        std::snprintf(point, sizeof point, " (%a, %a)", p.x, p.y);
        text += point;
    }
    return text;
}

// Per pixel of the clip: 1 where the polygon covers the centre by the same fill rule, else 0.
std::vector<int> polygon_coverage(const Polygon& polygon, const PixelRect& clip, EdgePrecision precision) {
    std::vector<reference::FixedVertex> fixed;
    for (const Vec2& p : polygon.vertices) {
        // The precision must be the one the polygon was made with: its convexity was checked on
        // exactly these converted points.
        fixed.push_back({*reference::fixed_coordinate(p.x, precision), *reference::fixed_coordinate(p.y, precision)});
    }
    const std::size_t n = fixed.size();
    std::vector<int> out((clip.x1 - clip.x0) * (clip.y1 - clip.y0), 0);
    for (std::uint64_t j = clip.y0; j < clip.y1; ++j) {
        for (std::uint64_t i = clip.x0; i < clip.x1; ++i) {
            const auto px = reference::pixel_centre(static_cast<std::int64_t>(i), precision);
            const auto py = reference::pixel_centre(static_cast<std::int64_t>(j), precision);
            bool inside = true;
            for (std::size_t k = 0; k < n && inside; ++k) {
                const auto& a = fixed[k];
                const auto& b = fixed[(k + 1) % n];
                // The centre must pass every edge, and the loop stops at the first that fails. A
                // centre exactly on an edge has the value 0, so the bias alone decides it.
                inside = reference::edge_value(a, b, px, py) + reference::edge_bias(a, b) >= 0;
            }
            // Row by row from the clip's corner: with the clip 0 to 64, pixel (3, 2) is entry 2 ×
            // 64 + 3 = 131.
            out[(j - clip.y0) * (clip.x1 - clip.x0) + (i - clip.x0)] = inside;
        }
    }
    return out;
}

// Every triangulation of a convex polygon, as fans from each vertex, must cover each centre inside the
// polygon once and none twice; for a quad those fans are the two diagonal splits.
TEST(CoverageProperty, TriangulatedPolygonsAreWatertight) {
    const int count = 1500 / heavy_test_divisor;
    for (EdgePrecision precision : both_precisions) {
        const std::uint32_t seed = test_seed(0x5eed0030u);
        std::mt19937 random(seed);
        int tested = 0;
        for (int i = 0; i < count; ++i) {
            const auto polygon = random_convex_polygon(random, precision, 48.0f);
            if (!polygon) continue;
            ++tested;
            const PixelRect clip{0, 0, 64, 64};
            const std::vector<int> expected = polygon_coverage(*polygon, clip, precision);
            const std::size_t n = polygon->vertices.size();
            for (std::size_t apex = 0; apex < n; ++apex) {
                std::vector<int> counts(expected.size(), 0);
                // A fan has n - 2 triangles. With five vertices and apex 2 they are (2, 3, 4), (2,
                // 4, 0) and (2, 0, 1), all wound like the polygon.
                for (std::size_t k = 1; k + 1 < n; ++k) {
                    const std::array<Vec2, 3> t{polygon->vertices[apex], polygon->vertices[(apex + k) % n],
                                                polygon->vertices[(apex + k + 1) % n]};
                    // The factor 64 is the clip's width and has to agree with the layout of
                    // polygon_coverage.
                    for (const auto& p : walk_pixels(precision, t, clip)) ++counts[p.y * 64 + p.x];
                }
                for (std::size_t p = 0; p < counts.size(); ++p) {
                    // The expected value is 0 or 1, so one comparison finds a gap, an overlap and
                    // a pixel outside the polygon.
                    ASSERT_EQ(counts[p], expected[p]) << name(precision) << ", seed " << seed << ", polygon " << i
                                                      << " of " << n << " vertices, fan from " << apex << ", pixel ("
                                                      << p % 64 << ", " << p / 64 << ")" << describe(*polygon);
                }
            }
        }
        // Rejected polygons are skipped, not redrawn, so this makes sure that more than half were
        // really tested.
        EXPECT_GT(tested, count / 2) << name(precision);
    }
}

// Attributes against a double-precision barycentric evaluation on the fixed-point vertices. A plane paired
// with the wrong vertex or edge is off by far more than the tolerance. The planes start at the corner of
// the triangle's box, where a sliver's weights lie far outside [0, 1] and f32 keeps few of their bits; so
// the triangles here are up to 256 pixels across but no thinner than an eighth of their longest side.
// Twice the area is the longest side times its altitude.
bool well_shaped(const std::array<Vec2, 3>& t) {
    // Compares the altitude on the longest side with an eighth of that side: a longest side of 200
    // needs an altitude of 25, so twice the area must reach 200 × 200 / 8 = 5000.
    double longest = 0.0;
    for (int k = 0; k < 3; ++k) {
        longest = std::max(longest, std::hypot(static_cast<double>(t[(k + 1) % 3].x) - t[k].x,
                                               static_cast<double>(t[(k + 1) % 3].y) - t[k].y));
    }
    const double twice_area =
        std::fabs((static_cast<double>(t[1].x) - t[0].x) * (static_cast<double>(t[2].y) - t[0].y) -
                  (static_cast<double>(t[1].y) - t[0].y) * (static_cast<double>(t[2].x) - t[0].x));
    return twice_area >= longest * longest / 8.0;
}

TEST(CoverageProperty, InterpolationFollowsBarycentricWeights) {
    const int count = 300 / heavy_test_divisor;
    for (EdgePrecision precision : both_precisions) {
        const std::uint32_t seed = test_seed(0x5eed0031u);
        std::mt19937 random(seed);
        // Reaches 16 pixels past the clip on every side, so triangles can be cut by any of its
        // borders.
        std::uniform_real_distribution<float> coordinate(-16.0f, 272.0f);
        const PixelRect clip{0, 0, 256, 256};
        // Fixed-point units per pixel, which must match the reference's vertices at this
        // precision.
        const double s = precision == EdgePrecision::Fine ? 256.0 : 4.0;
        std::uint64_t pixels = 0;
        for (int i = 0; i < count; ++i) {
            std::array<Vec2, 3> t;
            do {
                for (Vec2& p : t) p = {coordinate(random), coordinate(random)};
            } while (!well_shaped(t));
            const std::array<Lanes, 3> attribute = random_attribute(random);
            const auto fixed = reference::fixed_triangle(t, precision);
            // Swapping two corners makes the area positive. The attributes stay at their indices,
            // which is consistent because the walk, the reference and the weights below all use
            // the swapped triangle.
            if (reference::twice_area(*fixed) < 0) std::swap(t[1], t[2]);
            const auto walked = walk_pixels(precision, t, clip, attribute);
            const auto expected = reference::rasterize_triangle(t, clip, precision, attribute);
            ASSERT_EQ(first_difference(walked, expected), "") << name(precision) << ", seed " << seed << ", case " << i;

            // Converted again, since the earlier result may still have the old winding.
            const auto v = *reference::fixed_triangle(t, precision);
            const double area = static_cast<double>(reference::twice_area(v));
            for (const auto& p : walked) {
                // The centre in fixed-point units: pixel 3 lies at 3.5 × 256 = 896 in Fine and 3.5
                // × 4 = 14 in Coarse.
                const double px = (static_cast<double>(p.x) + 0.5) * s;
                const double py = (static_cast<double>(p.y) + 0.5) * s;
                std::array<double, 3> w;
                for (int k = 0; k < 3; ++k) {
                    // The weight of corner k comes from the edge opposite, between the other two
                    // corners. For (0, 0), (4, 0), (0, 4), twice the area is 16, and at corner 0
                    // the weight is (-4 × -4 + 0 × -4) / 16 = 1.
                    const auto& a = v[(k + 1) % 3];
                    const auto& b = v[(k + 2) % 3];
                    w[k] = ((px - static_cast<double>(a.x)) * static_cast<double>(a.y - b.y) +
                            (py - static_cast<double>(a.y)) * static_cast<double>(b.x - a.x)) /
                           area;
                }
                for (int l = 0; l < 4; ++l) {
                    const double exact = w[0] * attribute[0][l] + w[1] * attribute[1][l] + w[2] * attribute[2][l];
                    ASSERT_NEAR(p.attribute[l], exact, 1e-3) << name(precision) << ", seed " << seed << ", case " << i
                                                             << ", pixel (" << p.x << ", " << p.y << "), lane " << l;
                }
            }
            pixels += walked.size();
        }
        // Asks for an average of more than 2000 covered pixels per triangle, so the tolerance
        // check has plenty to work on.
        EXPECT_GT(pixels, std::uint64_t{2000} * count) << name(precision);
    }
}

}  // namespace
}  // namespace veltrane::raster
