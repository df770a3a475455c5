/*
 * Paints the program's mark through a small texture cache that lives in the context's memory. Each
 * paint asks for the texture by name; a lookup that finds no entry decodes the PNG, uploads it if
 * decoding worked, and stores the outcome either way. Without a texture, painting falls back to an
 * icon.
 */
#include "ui_kit/shell/product_mark.h"

#include <string>

#include "toolkit/widget_id.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/images/png_reader.h"
#include "ui_kit/images/program_artwork.h"

namespace veltrane::ui_kit {
namespace {

constexpr uint32_t kLargestMarkSide = 512;

// The cache entry of one picture: the texture, or none once it failed.
struct ProductMarkEntry {
    std::optional<toolkit::TextureHandle> texture;
};

}  // namespace

std::optional<toolkit::TextureHandle> product_mark_texture(toolkit::Context& ctx, std::string_view texture_name,
                                                           std::span<const uint8_t> png) {
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("lumbra.product-mark").child(texture_name);
    // The test is on the entry, not on the texture inside it: an entry holding no texture is a
    // remembered failure, so a refused picture is not decoded again in every frame. The bytes are
    // not part of the key, so another picture under a used name gets the earlier result.
    if (const ProductMarkEntry* cached = ctx.memory().find<ProductMarkEntry>(id)) return cached->texture;
    ProductMarkEntry entry;
    PngReadResult decoded = read_png(png, {.max_side = kLargestMarkSide,
                                           .max_pixels = uint64_t{kLargestMarkSide} * kLargestMarkSide,
                                           .source_rgba_only = true});
    if (decoded.ok()) {
        entry.texture = ctx.textures().load(std::string(texture_name), std::move(decoded.image),
                                            toolkit::TextureOptions::linear());
    }
    ctx.memory().write(id, entry);
    return entry.texture;
}

void paint_product_mark(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect) {
    if (const auto texture = product_mark_texture(ctx, "veltrane", product_mark_png())) {
        // The UV rectangle from 0 to 1 takes the whole picture, and the white tint leaves its
        // colours unchanged.
        painter.image(texture->id(), rect, {{0, 0}, {1, 1}}, toolkit::Color32::from_rgb(255, 255, 255));
        return;
    }
    const auto style = ctx.style();
    const toolkit::Visuals& visuals = style->visuals;
    paint_icon(IconId::Waveform, painter, rect,
               visuals.override_text_color.value_or(visuals.widgets.noninteractive.fg_stroke.color));
}

}  // namespace veltrane::ui_kit
