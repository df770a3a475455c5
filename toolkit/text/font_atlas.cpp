/*
 * Packs rectangles into an image in memory and tracks what the texture still lacks. A caller takes
 * a place with allocate, fills it with write and then calls send_changes, which sends the whole
 * sheet or one box around the writes. Only the lowest band is open for packing; a request it can't
 * hold makes the sheet taller. Growing and clearing both bump the generation, so positions kept
 * from before can be recognised as stale.
 */
#include "toolkit/text/font_atlas.h"

#include <algorithm>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "base/check.h"

namespace veltrane::toolkit {

namespace {
constexpr uint32_t kPadding = 1;  // texels between rectangles, so linear filtering never bleeds
constexpr Color32 kWhite = Color32::from_premultiplied(255, 255, 255, 255);
}  // namespace

struct FontAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
};

FontAtlas::FontAtlas(uint32_t width, uint32_t initial_height, uint32_t max_height)
    : max_height_(max_height), packer_(std::make_unique<Packer>()) {
    VELTRANE_CHECK(width >= 8 && initial_height >= 8 && initial_height <= max_height);
    image_ = ColorImage::filled(width, initial_height, Color32::transparent());
    clear();
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::start_band(uint32_t top) {
    band_top_ = top;
    // The packer context keeps pointers into nodes, so the array is filled before the init and
    // left alone until the next band. With one node per texel of width, stb_rect_pack can't run
    // out of them.
    packer_->nodes.assign(width(), stbrp_node{});
    stbrp_init_target(&packer_->context, static_cast<int>(width()), static_cast<int>(height() - top),
                      packer_->nodes.data(), static_cast<int>(packer_->nodes.size()));
}

void FontAtlas::clear() {
    std::fill(image_.pixels.begin(), image_.pixels.end(), Color32::transparent());
    start_band(0);
    // An empty packer places its first rectangle at the origin, so this must come before any other
    // allocation.
    const auto white = allocate(1, 1);
    VELTRANE_CHECK(white && white->x == 0 && white->y == 0);
    image_.pixels[0] = kWhite;
    whole_pending_ = true;
    dirty_.reset();
    ++generation_;
}

bool FontAtlas::grow() {
    if (height() * 2 > max_height_) return false;
    const uint32_t old_height = height();
    image_.height = old_height * 2;
    // The width stays the same, so row-major texels keep their index and resize only appends rows.
    image_.pixels.resize(image_.width * image_.height, Color32::transparent());
    start_band(old_height);
    whole_pending_ = true;
    ++generation_;
    return true;
}

std::optional<AtlasRect> FontAtlas::allocate(uint32_t rect_width, uint32_t rect_height) {
    const uint32_t padded_width = rect_width + kPadding;
    const uint32_t padded_height = rect_height + kPadding;
    // Growth adds rows, not columns, so a rectangle that is too wide can never fit.
    if (padded_width > width()) return std::nullopt;
    while (true) {
        stbrp_rect rect{};
        rect.w = static_cast<stbrp_coord>(padded_width);
        rect.h = static_cast<stbrp_coord>(padded_height);
        // A new band is as tall as the sheet was before growing. A height of 100 (101 padded) fits
        // neither a 64-row sheet nor the 64 rows added next, but lands at y = 128 once the sheet
        // is 256 high.
        if (padded_height <= height() - band_top_ && stbrp_pack_rects(&packer_->context, &rect, 1) && rect.was_packed) {
            return AtlasRect{static_cast<uint32_t>(rect.x), band_top_ + static_cast<uint32_t>(rect.y), rect_width,
                             rect_height};
        }
        if (!grow()) return std::nullopt;
    }
}

void FontAtlas::write(const AtlasRect& rect, std::span<const Color32> texels) {
    VELTRANE_CHECK(rect.x + rect.width <= width() && rect.y + rect.height <= height());
    VELTRANE_CHECK(texels.size() == size_t{rect.width} * rect.height);
    for (uint32_t row = 0; row < rect.height; ++row) {
        std::copy_n(texels.begin() + size_t{row} * rect.width, rect.width,
                    image_.pixels.begin() + (size_t{rect.y} + row) * image_.width + rect.x);
    }
    mark_dirty(rect);
}

void FontAtlas::mark_dirty(const AtlasRect& rect) {
    if (rect.width == 0 || rect.height == 0) return;
    if (!dirty_) {
        dirty_ = rect;
        return;
    }
    const uint32_t left = std::min(dirty_->x, rect.x);
    const uint32_t top = std::min(dirty_->y, rect.y);
    const uint32_t right = std::max(dirty_->x + dirty_->width, rect.x + rect.width);
    const uint32_t bottom = std::max(dirty_->y + dirty_->height, rect.y + rect.height);
    // The box may cover untouched texels: 4x4 at (0, 0) joined with 5x5 at (10, 2) becomes 15x7 at
    // (0, 0).
    dirty_ = AtlasRect{left, top, right - left, bottom - top};
}

void FontAtlas::send_changes(TextureManager& textures) {
    if (whole_pending_) {
        textures.set_font_image(image_);
    } else if (dirty_) {
        ColorImage part{dirty_->width, dirty_->height, {}};
        part.pixels.reserve(size_t{dirty_->width} * dirty_->height);
        for (uint32_t row = 0; row < dirty_->height; ++row) {
            const auto start = image_.pixels.begin() + (size_t{dirty_->y} + row) * image_.width + dirty_->x;
            part.pixels.insert(part.pixels.end(), start, start + dirty_->width);
        }
        textures.set_font_partial(dirty_->x, dirty_->y, std::move(part));
    }
    whole_pending_ = false;
    dirty_.reset();
}

}  // namespace veltrane::toolkit
