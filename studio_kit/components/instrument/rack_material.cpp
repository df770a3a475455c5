/*
 * Generates small tileable surface images and covers rectangles with them. rack_material_image
 * runs one seeded noise stream over the texels and lets the class turn noise and position into a
 * signed brightness, which becomes translucent white or black. rack_material_print caches that
 * image per context and class, and rack_material_texture lays it out as a mesh. The images carry
 * shading and hardly any colour, so what was painted below them shows through.
 */
#include "studio_kit/components/instrument/rack_material.h"

#include <array>
#include <cmath>
#include <numbers>

#include "base/check.h"
#include "base/numbers.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/cached_print.h"

namespace veltrane::studio_kit {

using toolkit::Color32;

namespace {

constexpr uint32_t kNoiseSeed = 0x5eed2b1du;  // any fixed value: it only has to stay the same
constexpr uint64_t kHeight = 96;
// Classes 2, 3 and 5 repeat every 6, 4 and 6 columns and need a width that is a multiple of that,
// which 96 is and 256 isn't. The height of 96 likewise holds whole repeats of their rows, so their
// patterns join up from tile to tile.
constexpr std::array<uint64_t, kRackMaterialCount> kWidths = {256, 256, 96, 96, 256, 96, 256};

// The 32-bit LCG every class draws from, each draw giving a value in [−1, 0.9921875].
class Noise {
public:
    // Unsigned arithmetic wraps at 2^32, which the generator relies on. The top eight bits are
    // used because the low bits of such a generator repeat after short periods: 0 gives -1, 128
    // gives 0 and 255 gives 0.9921875.
    float draw() {
        state_ = 1664525u * state_ + 1013904223u;
        return static_cast<float>(state_ >> 24) / 128.0f - 1.0f;
    }

private:
    uint32_t state_ = kNoiseSeed;
};

// Positive values lighten (white at that alpha), the rest darken (black at the negated alpha).
Color32 shade_of(float v) {
    // Colours are premultiplied, so white at alpha a has a in all four channels. 54.7 becomes
    // white at 54, -44 black at 44, and 0 is fully clear. The cap at 255 comes before the cast,
    // which couldn't hold more.
    if (v > 0.0f) {
        const auto a = static_cast<uint8_t>(std::fmin(v, 255.0f));
        return {a, a, a, a};
    }
    return {0, 0, 0, static_cast<uint8_t>(std::fmin(-v, 255.0f))};
}

// The perforated grille of 6 × 6 cells: a hole, its lit lower rim, and the darkened plate around them.
Color32 grille_pixel(uint64_t x, uint64_t y) {
    const float dx = static_cast<float>(x % 6) - 2.5f;
    const float dy = static_cast<float>(y % 6) - 2.5f;
    // Offsets are half steps, so the hole takes the inner 4 × 4 pixels without their corners (1.5²
    // + 1.5² = 4.5). It must be tested first, as its lowest row would also pass the lit rim's
    // test.
    if (dx * dx + dy * dy < 4.0f) return Color32::from_word(0xff0a0908u);
    if (std::fabs(dx) < 1.8f && dy > 1.0f) return Color32::from_word(0x18181818u);
    return Color32::from_word(0x2d000000u);
}

// r is one draw for the whole row and gives streaks, m is noise smoothed along the row, and n is
// fresh for each pixel. Class 5 never gets here, so the default branch serves class 6.
float noisy_value(uint8_t material_class, uint64_t x, uint64_t y, uint64_t width, float r, float m, float n) {
    switch (material_class) {
        case 0:
            return 11.0f * n;
        case 1:
            return 24.0f * m + 6.0f * n + 8.0f * r;
        case 2: {
            constexpr float kStripes[] = {54.0f, -44.0f, -130.0f};
            // Blocks of 3 × 3 pixels alternate like a chessboard between upright and level
            // threads. At x = 4, y = 1 the sum 1 + 0 is odd, so the row picks the stripe: -44.
            const bool vertical = (x / 3 + y / 3) % 2 == 0;
            return 26.0f * n + kStripes[vertical ? x % 3 : y % 3];
        }
        case 3: {
            constexpr float kColumns[] = {26.0f, 2.0f, -56.0f, -82.0f};
            constexpr float kRows[] = {32.0f, -9.0f, -66.0f};
            return 12.0f * n + kColumns[x % 4] + kRows[y % 3];
        }
        case 4: {
            // One full turn over the width, so the wave meets itself where two tiles join side by
            // side.
            const float across = 2.0f * std::numbers::pi_v<float> * static_cast<float>(x) / static_cast<float>(width);
            return 16.0f * std::sin(2.4f * std::cos(across) + 1.76f * static_cast<float>(y) + 0.43f * n) + 60.0f * m +
                   12.0f * n + 12.0f * r;
        }
        default:
            return clampf(36.0f * m + 19.0f * n, -32.0f, 21.0f);
    }
}

}  // namespace

toolkit::ColorImage rack_material_image(uint8_t material_class) {
    VELTRANE_CHECK_MSG(material_class < kRackMaterialCount, "rack material class past the table");
    const uint64_t width = kWidths[material_class];
    toolkit::ColorImage image = toolkit::ColorImage::filled(width, kHeight, Color32::transparent());
    // Seeded afresh on each call, which makes the image repeatable. A row uses width + 1 draws, so
    // classes of equal width see the same noise at the same pixel.
    Noise noise;
    for (uint64_t y = 0; y < kHeight; ++y) {
        const float r = noise.draw();
        float m = r;
        for (uint64_t x = 0; x < width; ++x) {
            const float n = noise.draw();  // drawn by every class, so all share one sequence
            // The weights add up to 1, so m stays within the range of the draws. Starting from r,
            // about 39 % of it is left after ten pixels.
            m = 0.91f * m + 0.09f * n;
            image.pixels[y * width + x] = material_class == 5 ? grille_pixel(x, y)
                                                              : shade_of(noisy_value(material_class, x, y, width, r, m, n));
        }
    }
    return image;
}

ui_kit::TexturePrint& rack_material_print(toolkit::Context& ctx, uint8_t material_class) {
    VELTRANE_CHECK_MSG(material_class < kRackMaterialCount, "rack material class past the table");
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("studio-hardware").child("surface").child_number(material_class);
    return cached_rack_print(ctx, id, [material_class] { return rack_material_image(material_class); });
}

toolkit::Mesh rack_tile_mesh(const toolkit::Rect& rect, uint64_t texture_width, uint64_t texture_height,
                             toolkit::TextureId texture) {
    toolkit::Mesh mesh;
    mesh.texture_id = texture;
    // An undrawable rect yields a mesh without vertices, and the counts below never see such
    // sizes.
    if (!drawable_rect(rect)) return mesh;
    const auto w = static_cast<float>(texture_width);
    const auto h = static_cast<float>(texture_height);
    // A partly filled tile counts as one: 300 points over a 256 wide texture make 2 columns, the
    // second 44 wide with u = 44 / 256 = 0.17. Texture sizes must not be zero.
    const auto columns = saturating_cast<uint32_t>(std::ceil(static_cast<double>(rect.width()) / w));
    const auto rows = saturating_cast<uint32_t>(std::ceil(static_cast<double>(rect.height()) / h));
    const Color32 white = Color32::from_rgb(255, 255, 255);
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const float x0 = rect.min.x + static_cast<float>(column) * w;
            const float y0 = rect.min.y + static_cast<float>(row) * h;
            const float x1 = std::fmin(x0 + w, rect.max.x);
            const float y1 = std::fmin(y0 + h, rect.max.y);
            const float u = (x1 - x0) / w;
            const float v = (y1 - y0) / h;
            // Each tile has its own four vertices, because neighbours need different texture
            // coordinates at a shared corner. Repeating the geometry means the texture never has
            // to wrap.
            const uint32_t first = mesh.add_vertex({x0, y0}, white, {0.0f, 0.0f});
            mesh.add_vertex({x1, y0}, white, {u, 0.0f});
            mesh.add_vertex({x0, y1}, white, {0.0f, v});
            mesh.add_vertex({x1, y1}, white, {u, v});
            mesh.add_triangle(first, first + 1, first + 2);
            mesh.add_triangle(first + 2, first + 1, first + 3);
        }
    }
    return mesh;
}

void rack_material_texture(toolkit::Context& ctx, const toolkit::Painter& painter, uint8_t material_class,
                           const toolkit::Rect& rect) {
    ui_kit::TexturePrint& print = rack_material_print(ctx, material_class);
    const toolkit::TextureId texture = ui_kit::pick_texture_level(print, ctx, 1.0);
    painter.add(toolkit::MeshShape{rack_tile_mesh(rect, print.width(), print.height(), texture)});
}

}  // namespace veltrane::studio_kit
