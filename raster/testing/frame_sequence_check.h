#pragma once
// Checking a sequence of frames through one renderer against a fresh render of each frame. The kept
// renderer reuses layers and composites only dirty tiles; a new renderer onto a zeroed target draws the same
// frame from nothing. For frames that start with an opaque full-window background the two must agree byte
// for byte. The check remembers every live texture, so the fresh render gets them all as whole images.

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_renderer.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster::testing {

class FrameSequenceCheck {
  public:
    explicit FrameSequenceCheck(bool swap_red_blue = false) : swap_red_blue_(swap_red_blue), renderer_(new_raster_renderer(swap_red_blue)) {}

    // Renders the frame with the kept renderer onto the kept target (a new zeroed target when the size
    // changes) and returns every way it differs from a fresh render; empty when they agree.
    std::string render(std::uint64_t width, std::uint64_t height, std::span<const ClippedPrimitive> primitives,
                       const TexturesDelta& delta, float pixels_per_point) {
        if (target_.width() != width || target_.height() != height) target_ = new_owned_surface_buffer(width, height);
        const TexturesDelta whole = record_textures(delta);
        raster_render_frame(renderer_, target_, primitives, delta, pixels_per_point);
        forget_textures(delta.free);

        RasterRenderer fresh = new_raster_renderer(swap_red_blue_);
        SurfaceBuffer fresh_target = new_owned_surface_buffer(width, height);
        raster_render_frame(fresh, fresh_target, primitives, whole, pixels_per_point);
        return differences(fresh_target);
    }

    const RasterRenderer& renderer() const { return renderer_; }
    const SurfaceBuffer& target() const { return target_; }

  private:
    struct LiveTexture {
        TextureImage image;
        TextureOptions options;
    };
    using TextureKey = std::pair<int, std::uint64_t>;

    static TextureKey key_of(const TextureId& id) { return {static_cast<int>(id.kind), id.value}; }

    // Applies the delta's updates to the remembered images and returns a delta that sets every live texture
    // whole, with the same free list.
    TexturesDelta record_textures(const TexturesDelta& delta) {
        for (const TextureUpdate& update : delta.set) {
            if (!update.position) {
                live_[key_of(update.id)] = {update.image, update.options};
                ids_[key_of(update.id)] = update.id;
                continue;
            }
            const auto found = live_.find(key_of(update.id));
            if (found == live_.end()) continue;
            TextureImage& image = found->second.image;
            const auto [x, y] = *update.position;
            for (std::uint64_t r = 0; r < update.image.height; ++r) {
                for (std::uint64_t c = 0; c < update.image.width; ++c) {
                    image.pixels[(y + r) * image.width + x + c] = update.image.pixels[r * update.image.width + c];
                }
            }
            found->second.options = update.options;
        }
        TexturesDelta whole;
        for (const auto& [key, texture] : live_) whole.set.push_back({ids_[key], texture.image, texture.options, {}});
        whole.free = delta.free;
        return whole;
    }

    void forget_textures(std::span<const TextureId> ids) {
        for (const TextureId& id : ids) {
            live_.erase(key_of(id));
            ids_.erase(key_of(id));
        }
    }

    std::string differences(const SurfaceBuffer& fresh) const {
        std::string report;
        std::uint64_t count = 0;
        for (std::uint64_t y = 0; y < fresh.height(); ++y) {
            for (std::uint64_t x = 0; x < fresh.width(); ++x) {
                const Pixel kept = target_.pixel(x, y);
                const Pixel expected = fresh.pixel(x, y);
                if (kept == expected) continue;
                if (++count <= 5) {
                    char line[96];
                    std::snprintf(line, sizeof line, "pixel (%llu, %llu): %08x, a fresh render gives %08x\n",
                                  static_cast<unsigned long long>(x), static_cast<unsigned long long>(y), kept,
                                  expected);
                    report += line;
                }
            }
        }
        if (count > 5) report += std::to_string(count) + " pixels differ in all\n";
        return report;
    }

    bool swap_red_blue_;
    RasterRenderer renderer_;
    SurfaceBuffer target_;
    std::map<TextureKey, LiveTexture> live_;
    std::map<TextureKey, TextureId> ids_;
};

}  // namespace veltrane::raster::testing
