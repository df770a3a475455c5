/*
 * Builds a list of clipped shapes from a random generator with a fixed seed. Each round of the
 * loop draws a position and a kind, fills in one shape from further draws and stores it with a
 * clip that depends on the loop index. All draws share the one generator, so adding, removing or
 * reordering a draw changes every shape after it.
 */
#include "toolkit/testing/seeded_shapes.h"

#include <random>

namespace veltrane::toolkit::testing {

std::vector<ClippedShape> seeded_interface_shapes(Vec2 window) {
    std::mt19937 rng(5000);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto colour = [&] { return Color32::from_rgb(rng() & 0xff, rng() & 0xff, rng() & 0xff); };
    std::vector<ClippedShape> shapes;
    for (int i = 0; i < kSeededShapeCount; ++i) {
        // The window must be at least 80 by 60 points, or a range would end below its start.
        const Vec2 at{uniform(0, window.x - 80), uniform(0, window.y - 60)};
        // Of 20 kinds, 8 give rectangles, 4 circles, 3 paths, 3 segments and 2 shadows.
        const int kind = static_cast<int>(rng() % 20);
        Shape shape;
        if (kind < 8) {
            shape = RectShape{Rect::from_min_size(at, {uniform(20, 120), uniform(16, 60)}),
                              CornerRadius::same(static_cast<uint8_t>(rng() % 12)), colour(), {1, colour()},
                              static_cast<StrokeKind>(rng() % 3)};
        } else if (kind < 12) {
            shape = CircleShape{at, uniform(2, 24), colour(), {1.5f, colour()}};
        } else if (kind < 15) {
            PathShape path;
            for (int p = 0; p < 8; ++p) path.points.push_back(at + Vec2{p * 10.0f, uniform(-20, 20)});
            path.stroke = {1.5f, colour(), {}};
            shape = path;
        } else if (kind < 18) {
            shape = SegmentShape{at, at + Vec2{uniform(-80, 80), uniform(-80, 80)}, {1, colour()}};
        } else {
            shape = ShadowShape{Rect::from_min_size(at, {uniform(40, 200), uniform(30, 120)}), CornerRadius::same(6),
                                uniform(6, 16), {0, 0, 0, 80}};
        }
        // A few clip regions, as panels give them.
        const float clip_x = static_cast<float>(i / 1000) * 236.0f;
        // The integer division steps clip_x once per 1000 shapes: 0, 236, 472, 708, 944.
        // Neighbouring clips overlap, being 600 wide.
        shapes.push_back({{{clip_x, 0}, {clip_x + 600, window.y}}, std::move(shape)});
    }
    return shapes;
}

}  // namespace veltrane::toolkit::testing
