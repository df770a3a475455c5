/*
 * Takes a draw request from its rectangle or cell index to a texture and coordinates. Requests are
 * checked before the image is touched, so one that is empty, clipped away or outside the grid
 * causes no decode. The first request that passes decodes the PNG under the atlas's once flag into
 * a print shared by all contexts. The print then halves itself as far as the drawn scale asks, and
 * each context keeps its own uploaded handle per level.
 */
#include "ui_kit/images/image_atlas.h"

#include <functional>

#include "toolkit/textures/texture_manager.h"
#include "ui_kit/images/png_reader.h"

namespace veltrane::ui_kit {
namespace {

// In texels of the full image; on the first halved level it is still 2.5, so linear filtering at a
// strip's edge stays out of the next cell.
constexpr double kInkInset = 5.0;

// Edges count as touching.
bool touches(const toolkit::Rect& a, const toolkit::Rect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// The negated comparisons make a rectangle with a NaN side count as empty.
bool empty(const toolkit::Rect& rect) { return !(rect.max.x > rect.min.x) || !(rect.max.y > rect.min.y); }

}  // namespace

// `id_` is built from `name_`, since the parameter has been moved from by then; this relies on
// `name_` being declared before `id_`.
TexturePrint::TexturePrint(std::string name, uint64_t key, toolkit::ColorImage image)
    : name_(std::move(name)), id_(toolkit::WidgetId::from_text("lumbra.print").child(name_).child_number(key)) {
    levels_[0] = std::make_unique<toolkit::ColorImage>(std::move(image));
}

const toolkit::ColorImage& TexturePrint::level(int level) {
    // Each level is made from the one above it, so the flags are passed in order from 1 up. A
    // thread that meets a level in progress waits for it, and finished levels are not changed
    // again.
    for (int next = 1; next <= level; ++next) {
        std::call_once(halved_[next - 1], [&] {
            levels_[next] = std::make_unique<toolkit::ColorImage>(halve_image(*levels_[next - 1]));
        });
    }
    return *levels_[level];
}

std::shared_ptr<TexturePrint> build_texture_print(std::string name, uint64_t key, toolkit::ColorImage image) {
    return std::make_shared<TexturePrint>(std::move(name), key, std::move(image));
}

toolkit::TextureId pick_texture_level(TexturePrint& print, toolkit::Context& ctx, double texels_per_point) {
    const int level = texture_level_for_scale(texels_per_point, ctx.pixels_per_point(), print.width(), print.height());
    // The level is part of the key, so several levels of one print can stay uploaded in a context
    // together.
    const toolkit::WidgetId id = print.id().child_number(static_cast<uint64_t>(level));
    if (const toolkit::TextureHandle* uploaded = ctx.memory().find<toolkit::TextureHandle>(id)) return uploaded->id();
    toolkit::TextureHandle handle = ctx.textures().load(print.name(), print.level(level), toolkit::TextureOptions::linear());
    // Read before the handle is moved into the memory, where the next draw at this level finds it.
    const toolkit::TextureId texture = handle.id();
    ctx.memory().write(id, std::move(handle));
    return texture;
}

TexturePrint* load_atlas_image(ImageAtlas& atlas) {
    std::call_once(atlas.loaded_, [&] {
        // `read_png` takes 0 rows to mean the whole image, so a top-rows atlas that keeps none is
        // refused here instead.
        if (atlas.source_ == AtlasSource::top_rows && atlas.rows_kept_ == 0) return;
        // Counts attempts, so a failed decode shows as 1 too.
        atlas.decodes_.fetch_add(1, std::memory_order_relaxed);
        PngReadResult decoded =
            read_png(atlas.png_, {.top_rows = atlas.source_ == AtlasSource::top_rows ? atlas.rows_kept_ : 0});
        // Returning normally still spends the once flag, which is what makes a failure permanent.
        if (!decoded.ok()) return;
        const std::string_view bytes(reinterpret_cast<const char*>(atlas.png_.data()), atlas.png_.size());
        // Mixing the decoded size into the hash of the file's bytes separates the same PNG read
        // whole from its top rows.
        const uint64_t key = toolkit::WidgetId::from_number(std::hash<std::string_view>{}(bytes))
                                 .child_pair(decoded.image.width, decoded.image.height)
                                 .value();
        atlas.print_ = build_texture_print(std::string(atlas.name_), key, std::move(decoded.image));
    });
    return atlas.print_.get();
}

std::optional<AtlasCell> atlas_cell_uv(ImageAtlas& atlas, toolkit::Context& ctx, uint64_t index, double inset,
                                       double texels_per_point) {
    if (!atlas_cell_request_valid(atlas.grid(), index, inset)) return std::nullopt;
    TexturePrint* print = load_atlas_image(atlas);
    if (print == nullptr) return std::nullopt;
    const auto uv = atlas_cell_rect(atlas.grid(), index, inset, print->width(), print->height());
    if (!uv) return std::nullopt;
    return AtlasCell{pick_texture_level(*print, ctx, texels_per_point), *uv};
}

std::optional<AtlasCell> card_sprite_uv(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                                        ImageAtlas& orbit) {
    if (empty(rect) || !touches(rect, painter.clip_rect())) return std::nullopt;
    const auto sprite = band_sprite_for(rect.size());
    if (!sprite) return std::nullopt;
    // Called for its texture alone: the coordinates of cell 0 are the whole image, and the band's
    // own piece replaces them.
    const auto cell = atlas_cell_uv(orbit, ctx, 0, 0.0, sprite->texels_per_point);
    if (!cell) return std::nullopt;
    return AtlasCell{cell->texture, sprite->uv};
}

void paint_ink_strip_cell(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                          uint64_t index, double opacity, ImageAtlas& ink) {
    if (empty(rect) || !touches(rect, painter.clip_rect()) || painter.fades_everything()) return;
    const auto cell = atlas_cell_uv(ink, ctx, index, kInkInset, ink_cell_texels_per_point(rect.size()));
    if (!cell) return;
    painter.image(cell->texture, rect, cell->uv, ink_strip_tint(opacity));
}

}  // namespace veltrane::ui_kit
