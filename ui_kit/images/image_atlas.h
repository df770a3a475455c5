#pragma once
// Large raster artwork carried in the program as PNG images, drawn through texture prints: the decoded image
// and up to three halved copies, each built on first need, uploaded once per context, and chosen per draw to
// match the drawn size. An image atlas puts one image behind a static descriptor, decodes it once on first
// use (concurrent first users wait for one decoder) and addresses a grid of cells on it.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/textures/texture_delta.h"
#include "toolkit/widget_id.h"
#include "ui_kit/images/atlas_geometry.h"

namespace veltrane::ui_kit {

// The decoded image of an atlas and its halved levels, shared by every context.
class TexturePrint {
public:
    TexturePrint(std::string name, uint64_t key, toolkit::ColorImage image);

    const std::string& name() const { return name_; }
    toolkit::WidgetId id() const { return id_; }
    uint64_t width() const { return levels_[0]->width; }
    uint64_t height() const { return levels_[0]->height; }
    // The image of level 0 … 3, halving the levels above on their first need; safe from any thread. A level
    // only exists where `texture_level_for_scale` can choose it.
    const toolkit::ColorImage& level(int level);

private:
    std::string name_;
    toolkit::WidgetId id_;
    std::array<std::unique_ptr<toolkit::ColorImage>, max_texture_level + 1> levels_;
    std::array<std::once_flag, max_texture_level> halved_;
};

// A print with nothing uploaded and no halved levels yet; `key` tells the images of one program apart.
std::shared_ptr<TexturePrint> build_texture_print(std::string name, uint64_t key, toolkit::ColorImage image);

// The texture of the level of `print` that suits `texels_per_point` on the context's display, uploaded into
// the context on first need (linear filters, clamped edges, no mipmaps) and kept in its memory.
toolkit::TextureId pick_texture_level(TexturePrint& print, toolkit::Context& ctx, double texels_per_point);

enum class AtlasSource : uint8_t {
    whole_image,
    top_rows,  // only the top `rows_kept` rows are decoded and kept
};

class ImageAtlas {
public:
    constexpr ImageAtlas(AtlasSource source, uint32_t rows_kept, std::string_view name, std::span<const uint8_t> png,
                         AtlasGrid grid)
        : source_(source), rows_kept_(rows_kept), name_(name), png_(png), grid_(grid) {}
    ImageAtlas(const ImageAtlas&) = delete;
    ImageAtlas& operator=(const ImageAtlas&) = delete;

    std::string_view name() const { return name_; }
    AtlasGrid grid() const { return grid_; }
    std::span<const uint8_t> png() const { return png_; }
    // How often the image was decoded in this process: at most once.
    uint32_t decodes() const { return decodes_.load(std::memory_order_relaxed); }

private:
    friend TexturePrint* load_atlas_image(ImageAtlas& atlas);

    AtlasSource source_;
    uint32_t rows_kept_;
    std::string_view name_;
    std::span<const uint8_t> png_;
    AtlasGrid grid_;
    std::once_flag loaded_;
    std::shared_ptr<TexturePrint> print_;  // none after a failed load, for good
    std::atomic<uint32_t> decodes_{0};
};

// Decodes the atlas's image on its first call; the print, or null when the image does not decode within the
// limits (then never tried again).
TexturePrint* load_atlas_image(ImageAtlas& atlas);

struct AtlasCell {
    toolkit::TextureId texture;
    toolkit::Rect uv;
};

// The texture and texture-coordinate rectangle of cell `index`, `inset` texels in from its sides, for a
// drawing at `texels_per_point`; none for a cell outside the grid, an unusable inset or an image that failed.
std::optional<AtlasCell> atlas_cell_uv(ImageAtlas& atlas, toolkit::Context& ctx, uint64_t index, double inset,
                                       double texels_per_point);

// The program's band and ink atlases ("veltrane/orbit" and "veltrane/ink", in program_artwork.h).
ImageAtlas& orbit_atlas();
ImageAtlas& ink_atlas();

// The piece of the band atlas (1254 × 338 texels kept) that fills `rect`; none when `rect` is empty or lies
// wholly outside the painter's clip. The caller paints the image. Tests give an atlas of their own.
std::optional<AtlasCell> card_sprite_uv(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                                        ImageAtlas& orbit = orbit_atlas());

// Paints cell `index` of the ink atlas (eight stacked cells) over `rect` at `opacity` (0 … 1).
void paint_ink_strip_cell(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                          uint64_t index, double opacity, ImageAtlas& ink = ink_atlas());

}  // namespace veltrane::ui_kit
