#pragma once
// The textures of one context. Images get a managed id through a handle; when the last copy of a handle
// drops (on any thread), the id goes into the next frame's free list. Managed texture 0 is the font
// atlas, whose texel (0, 0) stays opaque white; it starts as a single white texel.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "toolkit/textures/texture_delta.h"

namespace veltrane::toolkit {

namespace detail {
struct DroppedTextures {
    std::mutex mutex;
    std::vector<TextureId> ids;
};
struct TextureHandleState;
}  // namespace detail

class TextureHandle {
public:
    TextureId id() const;
    uint64_t width() const;
    uint64_t height() const;
    friend bool operator==(const TextureHandle& a, const TextureHandle& b) { return a.state_ == b.state_; }

private:
    friend class TextureManager;
    explicit TextureHandle(std::shared_ptr<detail::TextureHandleState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TextureHandleState> state_;
};

class TextureManager {
public:
    TextureManager();

    // A new texture sent whole in the next delta. Images use TextureOptions::linear().
    TextureHandle load(std::string name, ColorImage image, TextureOptions options);
    // Replaces a texture's image (and size) by a whole update.
    void set(const TextureHandle& handle, ColorImage image, TextureOptions options);
    // Writes `image` at (x, y); the rectangle must lie inside the texture.
    void set_partial(const TextureHandle& handle, uint64_t x, uint64_t y, ColorImage image);

    // The font atlas (managed texture 0): texel (0, 0) must be opaque white.
    void set_font_image(ColorImage image);
    void set_font_partial(uint64_t x, uint64_t y, ColorImage image);

    // Changes since the last call, frees included.
    TexturesDelta take_delta();

private:
    struct Entry {
        std::string name;
        uint64_t width = 0;
        uint64_t height = 0;
        TextureOptions options;
    };
    void set_whole(TextureId id, ColorImage image, TextureOptions options);
    void set_partial(TextureId id, uint64_t x, uint64_t y, ColorImage image);

    std::unordered_map<uint64_t, Entry> entries_;  // managed ids in use
    uint64_t next_id_ = 1;
    TexturesDelta pending_;
    std::shared_ptr<detail::DroppedTextures> dropped_;
};

}  // namespace veltrane::toolkit
