/*
 * Gathers the texture changes of a frame and hands them out as one delta. Images reach set_whole()
 * or set_partial() by id, which check them against the entries and queue them, a partial one being
 * folded into a whole image that still waits. Freed ids take another path: the last handle's
 * destructor queues the id under a mutex, and take_delta() drains that queue. Only this queue is
 * locked; the entries and pending updates are not.
 */
#include "toolkit/textures/texture_manager.h"

#include <algorithm>
#include <utility>

#include "base/check.h"

namespace veltrane::toolkit {

namespace detail {
struct TextureHandleState {
    TextureId id;
    uint64_t width = 0;
    uint64_t height = 0;
    std::weak_ptr<DroppedTextures> dropped;

    // Runs when the last copy of a handle goes. The weak pointer lets a handle outlive its
    // manager: the queue is then null and nothing is recorded.
    ~TextureHandleState() {
        if (auto queue = dropped.lock()) {
            std::lock_guard lock(queue->mutex);
            queue->ids.push_back(id);
        }
    }
};
}  // namespace detail

namespace {
void check_image(const ColorImage& image) {
    VELTRANE_CHECK_MSG(image.width > 0 && image.height > 0, "texture image is empty");
    // Dividing keeps a huge size from passing by overflow: 2^33 x 2^31 multiplied in 64 bits wraps
    // to 0 and would match an empty pixel list.
    VELTRANE_CHECK_MSG(image.pixels.size() / image.width == image.height && image.pixels.size() % image.width == 0,
                       "texture image pixel count differs from width x height");
}
}  // namespace

void TexturesDelta::append(TexturesDelta later) {
    // Later updates go behind earlier ones, so a partial update still lands on the whole image
    // sent before it.
    set.insert(set.end(), std::make_move_iterator(later.set.begin()), std::make_move_iterator(later.set.end()));
    free.insert(free.end(), later.free.begin(), later.free.end());
}

TextureId TextureHandle::id() const { return state_->id; }
uint64_t TextureHandle::width() const { return state_->width; }
uint64_t TextureHandle::height() const { return state_->height; }

TextureManager::TextureManager() : dropped_(std::make_shared<detail::DroppedTextures>()) {
    // The entry must exist first, since set_whole() rejects ids it cannot find.
    entries_[kFontTexture.value] = {"font atlas", 0, 0, {}};
    set_font_image(ColorImage::filled(1, 1, Color32::from_rgb(255, 255, 255)));
}

TextureHandle TextureManager::load(std::string name, ColorImage image, TextureOptions options) {
    const TextureId id{TextureKind::Managed, next_id_++};
    entries_[id.value] = {std::move(name), 0, 0, options};
    auto state = std::make_shared<detail::TextureHandleState>();
    state->id = id;
    state->dropped = dropped_;
    TextureHandle handle(std::move(state));
    set(handle, std::move(image), options);
    return handle;
}

void TextureManager::set(const TextureHandle& handle, ColorImage image, TextureOptions options) {
    check_image(image);
    // The size lives in the state that all copies of the handle share, so each copy reports the
    // new one.
    handle.state_->width = image.width;
    handle.state_->height = image.height;
    set_whole(handle.id(), std::move(image), options);
}

void TextureManager::set_partial(const TextureHandle& handle, uint64_t x, uint64_t y, ColorImage image) {
    set_partial(handle.id(), x, y, std::move(image));
}

void TextureManager::set_font_image(ColorImage image) {
    check_image(image);
    VELTRANE_CHECK_MSG(image.pixels[0] == Color32::from_rgb(255, 255, 255), "font atlas texel (0, 0) must be opaque white");
    set_whole(kFontTexture, std::move(image), TextureOptions::linear());
}

void TextureManager::set_font_partial(uint64_t x, uint64_t y, ColorImage image) {
    check_image(image);
    // Only an update at (0, 0) covers that texel, and its first pixel is what lands there.
    VELTRANE_CHECK_MSG(x > 0 || y > 0 || image.pixels[0] == Color32::from_rgb(255, 255, 255),
                       "font atlas texel (0, 0) must be opaque white");
    set_partial(kFontTexture, x, y, std::move(image));
}

void TextureManager::set_whole(TextureId id, ColorImage image, TextureOptions options) {
    check_image(image);
    auto it = entries_.find(id.value);
    VELTRANE_CHECK_MSG(it != entries_.end(), "texture was freed");
    it->second.width = image.width;
    it->second.height = image.height;
    it->second.options = options;
    // An earlier update of this frame is overwritten by the whole image.
    std::erase_if(pending_.set, [id](const TextureUpdate& u) { return u.id == id; });
    pending_.set.push_back({id, std::move(image), options, std::nullopt});
}

void TextureManager::set_partial(TextureId id, uint64_t x, uint64_t y, ColorImage image) {
    check_image(image);
    auto it = entries_.find(id.value);
    VELTRANE_CHECK_MSG(it != entries_.end(), "texture was freed");
    const Entry& entry = it->second;
    // Subtracting once x <= width is known cannot wrap. In a texture 64 wide, 8 columns at x = 60
    // fail because only 4 remain.
    VELTRANE_CHECK_MSG(x <= entry.width && image.width <= entry.width - x && y <= entry.height &&
                           image.height <= entry.height - y,
                       "partial texture update reaches outside the texture");
    // A texture whose whole image is still waiting to be sent takes the change into that image, so
    // renderers never see a partial update before the whole one.
    auto whole = std::find_if(pending_.set.begin(), pending_.set.end(),
                              [id](const TextureUpdate& u) { return u.id == id && !u.position; });
    if (whole != pending_.set.end()) {
        for (uint64_t row = 0; row < image.height; ++row) {
            // In a texture 64 wide, row 1 of an image placed at (3, 2) starts at pixel (2 + 1) *
            // 64 + 3 = 195.
            std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(row * image.width), image.width,
                        whole->image.pixels.begin() + static_cast<ptrdiff_t>((y + row) * entry.width + x));
        }
        return;
    }
    pending_.set.push_back({id, std::move(image), entry.options, std::array<uint64_t, 2>{x, y}});
}

TexturesDelta TextureManager::take_delta() {
    {
        std::lock_guard lock(dropped_->mutex);
        for (TextureId id : dropped_->ids) {
            // A texture loaded and dropped within one frame keeps its update in the set list;
            // renderers apply that before the free.
            entries_.erase(id.value);
            pending_.free.push_back(id);
        }
        dropped_->ids.clear();
    }
    return std::exchange(pending_, {});
}

}  // namespace veltrane::toolkit
