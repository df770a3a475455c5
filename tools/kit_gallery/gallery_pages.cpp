#include "tools/kit_gallery/gallery_pages.h"

#include <cmath>
#include <numbers>

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kCell = 180.0f;
constexpr float kMargin = 20.0f;

Rect cell(int column, int row) {
    const Vec2 min{kMargin + column * (kCell + kMargin), kMargin + row * (kCell * 0.8f + kMargin)};
    return Rect::from_min_size(min, {kCell, kCell * 0.8f});
}

Vec2 centre(const Rect& r) { return (r.min + r.max) * 0.5f; }

void draw_shapes(Context& ctx, const Painter& painter, const GalleryResources& res) {
    const bool dark = ctx.style()->visuals.dark_mode;
    const Color32 fg = dark ? Color32::from_rgb(230, 232, 240) : Color32::from_rgb(30, 32, 40);
    const Color32 accent = Color32::from_rgb(79, 93, 240);
    const Color32 warm = Color32::from_rgb(250, 120, 108);

    // Row 0: per-corner radii, the three stroke kinds.
    painter.rect_filled(cell(0, 0), CornerRadius{0, 12, 28, 60}, accent);
    const StrokeKind kinds[] = {StrokeKind::Inside, StrokeKind::Middle, StrokeKind::Outside};
    for (int i = 0; i < 3; ++i) {
        const Rect r = cell(1 + i, 0);
        const Rect inner{r.min + Vec2{20, 20}, r.max - Vec2{20, 20}};
        painter.add(RectShape{inner, CornerRadius::same(10), scale_colour(accent, 0.35f), {8, warm}, kinds[i]});
        painter.rect_stroke(inner, CornerRadius::same(10), {1, fg}, StrokeKind::Middle);  // the rectangle itself
    }
    // A pill.
    const Rect pill = cell(4, 0);
    painter.rect_filled({pill.min + Vec2{0, 40}, pill.max - Vec2{0, 40}}, CornerRadius::same(255), warm);

    // Row 1: circles, paths, dashed and per-vertex-coloured strokes.
    const Rect c = cell(0, 1);
    painter.circle_filled(centre(c), 50, accent);
    painter.circle_stroke(centre(c), 60, {3, fg});
    const Rect p = cell(1, 1);
    std::vector<Vec2> zigzag;
    for (int i = 0; i <= 8; ++i) {
        zigzag.push_back({p.min.x + i * p.width() / 8, p.min.y + (i % 2 ? 30.0f : p.height() - 30.0f)});
    }
    painter.add(PathShape{zigzag, false, {}, {2.5f, fg, {}}});
    const Rect hex = cell(2, 1);
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = std::numbers::pi_v<float> / 3 * i;
        hexagon.push_back(centre(hex) + Vec2{std::cos(a) * 60, std::sin(a) * 60});
    }
    painter.add(PathShape{hexagon, true, scale_colour(warm, 0.6f), {2, fg, {}}});
    const Rect d = cell(3, 1);
    painter.dashed_line({d.min + Vec2{0, 30}, {d.max.x, d.min.y + 30}, d.max - Vec2{0, 30}}, {2, fg}, 10, 6);
    const Rect g = cell(4, 1);
    std::vector<Vec2> wave;
    for (int i = 0; i <= 64; ++i) {
        const float t = i / 64.0f;
        wave.push_back({g.min.x + t * g.width(), centre(g).y + std::sin(t * 2 * std::numbers::pi_v<float>) * 50});
    }
    auto ramp = std::make_shared<const VertexColorFn>([](const Rect& bounds, Vec2 pos) {
        const float t = (pos.x - bounds.min.x) / std::max(1.0f, bounds.width());
        return Color32::from_rgb(static_cast<uint8_t>(255 * (1 - t)), 80, static_cast<uint8_t>(255 * t));
    });
    painter.add(PathShape{wave, false, {}, {4, {}, ramp}});

    // Row 2: gradient mesh, shadows, image, clipping, opacity.
    const Rect m = cell(0, 2);
    Mesh gradient;
    gradient.add_vertex(m.min, Color32::from_rgb(255, 60, 60));
    gradient.add_vertex({m.max.x, m.min.y}, Color32::from_rgb(60, 255, 60));
    gradient.add_vertex({m.min.x, m.max.y}, Color32::from_rgb(60, 60, 255));
    gradient.add_vertex(m.max, Color32::from_rgb(255, 255, 255));
    gradient.add_triangle(0, 1, 2);
    gradient.add_triangle(2, 1, 3);
    painter.add(MeshShape{gradient});

    const Rect s = cell(1, 2);
    const Rect card{s.min + Vec2{25, 25}, s.max - Vec2{25, 25}};
    painter.shadow(card, CornerRadius::same(8), Shadow{4, 8, 20, 2, {0, 0, 0, 140}});
    painter.rect_filled(card, CornerRadius::same(8), dark ? Color32::from_rgb(40, 44, 56) : Color32::from_rgb(255, 255, 255));

    const Rect i = cell(2, 2);
    if (res.image) painter.image(res.image->id(), {i.min + Vec2{10, 10}, i.max - Vec2{10, 10}}, {{0, 0}, {1, 1}}, Color32::from_rgb(255, 255, 255));

    const Rect clip = cell(3, 2);
    const Painter clipped = painter.with_clip_rect({clip.min + Vec2{20, 20}, clip.max - Vec2{20, 20}});
    clipped.circle_filled(clip.min + Vec2{20, 20}, 70, warm);
    painter.rect_stroke({clip.min + Vec2{20, 20}, clip.max - Vec2{20, 20}}, {}, {1, fg}, StrokeKind::Outside);

    const Rect o = cell(4, 2);
    for (int k = 0; k < 4; ++k) {
        painter.with_opacity(1.0f - k * 0.25f)
            .rect_filled(Rect::from_min_size(o.min + Vec2{k * 40.0f, k * 25.0f}, {80, 60}), CornerRadius::same(6), accent);
    }
}

void draw_colours(Context& ctx, const Painter& painter, const GalleryResources&) {
    (void)ctx;
    // Byte scaling, linear-light scaling and compositing of a few palette colours, one row each.
    const Color32 palette[] = {Color32::from_rgb(79, 93, 240), Color32::from_rgb(250, 120, 108),
                               Color32::from_rgb(52, 211, 153), Color32::from_rgb(251, 191, 36),
                               Color32::from_rgb(244, 245, 250)};
    for (int row = 0; row < 5; ++row) {
        for (int step = 0; step < 10; ++step) {
            const float f = 1.0f - step / 10.0f;
            const Vec2 at{kMargin + step * 60.0f, kMargin + row * 140.0f};
            painter.rect_filled(Rect::from_min_size(at, {52, 52}), CornerRadius::same(4), scale_colour(palette[row], f));
            painter.rect_filled(Rect::from_min_size(at + Vec2{0, 60}, {52, 52}), CornerRadius::same(4),
                                linear_scale_colour(palette[row], f));
            painter.rect_filled(Rect::from_min_size(at + Vec2{640, 0}, {52, 112}), {},
                                blend_over(palette[row], Color32::from_unmultiplied(0, 0, 0, static_cast<uint8_t>(step * 25))));
        }
    }
}

}  // namespace

const std::vector<GalleryPageEntry>& gallery_pages() {
    static const std::vector<GalleryPageEntry> pages = {{"shapes", draw_shapes}, {"colours", draw_colours}};
    return pages;
}

GalleryResources make_gallery_resources(Context& ctx) {
    // A 64 × 64 picture: a colour ramp under a checkerboard.
    ColorImage image{64, 64, {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            const auto r = static_cast<uint8_t>(x * 4), b = static_cast<uint8_t>(y * 4);
            image.pixels.push_back(check ? Color32::from_rgb(r, 200, b) : Color32::from_rgb(r / 2, 60, b / 2));
        }
    }
    return {ctx.textures().load("gallery image", std::move(image), TextureOptions::linear())};
}

}  // namespace veltrane::tools
