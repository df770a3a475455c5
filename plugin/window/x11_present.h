#pragma once
// Puts finished frames into an X11 window: through a shared-memory segment when the server can attach one
// (MIT-SHM on the same machine), otherwise with plain PutImage requests split into row bands that fit the
// server's largest request. Frames are 32-bit ZPixmap rows of blue, green, red and an unused byte, the
// layout of a depth-24 TrueColor visual whose red mask is 0xff0000 on a least-significant-byte-first server.
// Only the areas of a frame that changed travel: into the segment and onto the window.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "raster/renderer/tile_grid.h"

namespace veltrane::plugin {

class FramePresenter {
public:
    // `try_shared_memory` false keeps to PutImage whatever the server offers.
    FramePresenter(xcb_connection_t* connection, xcb_window_t window, bool try_shared_memory);
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;
    ~FramePresenter();

    // Draws the given areas of `pixels` (width x height, rows top to bottom, the window's origin at the first)
    // in the window, one put for each area; the rest of the window keeps what it shows. The shared segment is
    // made for the first frame and made again when the size changes (it is then filled whole); one that
    // cannot be attached turns the presenter to PutImage for good. The areas lie inside the frame.
    void present(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height,
                 std::span<const raster::PixelArea> areas);

    // Fills the rectangle with black, for a window that has no frame yet.
    void fill_black(std::uint32_t width, std::uint32_t height);

    bool uses_shared_memory() const noexcept { return shared_memory_; }
    // The areas the last present put on the window.
    const std::vector<raster::PixelArea>& last_put() const noexcept { return last_put_; }

private:
    struct Segment {
        std::uint32_t server_id = 0;
        void* memory = nullptr;
        std::size_t bytes = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    bool prepare_segment(std::uint32_t width, std::uint32_t height);
    void release_segment();
    void wait_for_server_read();
    void put_in_bands(std::span<const std::uint32_t> pixels, std::uint32_t width, const raster::PixelArea& area);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_gcontext_t gc_;
    bool shared_memory_;
    std::optional<Segment> segment_;
    // A round trip asked right after a shared put: once it answers, the server has read the segment.
    std::optional<xcb_get_input_focus_cookie_t> read_fence_;
    std::vector<std::uint32_t> band_;  // the rows of an area narrower than the frame, packed for PutImage
    std::vector<raster::PixelArea> last_put_;
};

// Whether the server's images of depth 24 are 32 bits per pixel, least significant byte first: the only
// layout frames are handed over in.
bool server_takes_frames_as_is(const xcb_setup_t& setup);

}  // namespace veltrane::plugin
