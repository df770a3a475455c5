/*
 * Puts the changed areas of a frame into an X window, by shared memory if possible and by PutImage
 * otherwise. For shared memory, present copies the areas into a segment as large as the frame,
 * requests one put for each and then sends a request whose reply serves as a fence. That reply
 * must be collected before the segment is written again or released, which prepare_segment and
 * release_segment do through wait_for_server_read. A failure to set up the segment switches to
 * put_in_bands, starting with the same frame.
 */
#include "plugin/window/x11_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace veltrane::plugin {

namespace {

constexpr std::uint8_t kDepth = 24;
constexpr std::size_t kPutImageHeaderBytes = 24;

bool server_offers_shared_memory(xcb_connection_t* connection) {
    // xcb caches and owns this answer, so it is not freed, unlike the version reply below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    // An answer does not prove that a segment can be attached, for instance over a remote
    // connection; prepare_segment finds that out.
    const bool ok = version != nullptr;
    std::free(version);
    return ok;
}

}  // namespace

bool server_takes_frames_as_is(const xcb_setup_t& setup) {
    if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(&setup);
    for (; format.rem > 0; xcb_format_next(&format)) {
        // The first format of depth 24 decides; a server that lists none is refused.
        if (format.data->depth == kDepth) return format.data->bits_per_pixel == 32;
    }
    return false;
}

FramePresenter::FramePresenter(xcb_connection_t* connection, xcb_window_t window, bool try_shared_memory)
    : connection_(connection), window_(window), gc_(xcb_generate_id(connection)) {
    const std::uint32_t values[] = {0, 0};  // black foreground, no graphics exposures
    // xcb reads the values in the order of the mask's bits, so the foreground has to come before
    // the graphics exposures.
    xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    shared_memory_ = try_shared_memory && server_offers_shared_memory(connection_);
}

FramePresenter::~FramePresenter() {
    release_segment();
    xcb_free_gc(connection_, gc_);
}

void FramePresenter::wait_for_server_read() {
    if (!read_fence_) return;
    // The server handles a connection's requests in order, so this reply means that the puts
    // before it are done. Its contents are not needed, and a null reply from a broken connection
    // ends the wait too.
    std::free(xcb_get_input_focus_reply(connection_, *read_fence_, nullptr));
    read_fence_.reset();
}

void FramePresenter::release_segment() {
    if (!segment_) return;
    wait_for_server_read();
    xcb_shm_detach(connection_, segment_->server_id);
    // The segment was marked for removal when it was made, so its memory goes once the server has
    // detached as well.
    shmdt(segment_->memory);
    segment_.reset();
}

bool FramePresenter::prepare_segment(std::uint32_t width, std::uint32_t height) {
    if (segment_ && segment_->width == width && segment_->height == height) {
        wait_for_server_read();
        return true;
    }
    release_segment();
    // Widened before multiplying, so the product is not computed in 32 bits. An 800 x 600 frame
    // takes 1,920,000 bytes.
    const std::size_t bytes = std::size_t{width} * height * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        // Nothing is attached yet, so without this the segment would remain in the system after
        // the process ends.
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const std::uint32_t server_id = xcb_generate_id(connection_);
    // Waits for the server's verdict, so a refusal is known before any put names the segment. The
    // last argument attaches it read-only for the server.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, server_id, static_cast<std::uint32_t>(id), 1));
    // Both sides are attached (or the server refused): the segment goes once both detach, even if we crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        std::free(error);
        shmdt(memory);
        return false;
    }
    segment_ = Segment{server_id, memory, bytes, width, height};
    return true;
}

// `pixels` must hold width x height values, since a new segment is filled from all of them.
void FramePresenter::present(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height,
                             std::span<const raster::PixelArea> areas) {
    last_put_.clear();
    if (width == 0 || height == 0) return;
    // Must be worked out before prepare_segment, which may replace the segment. It tells whether
    // the pixels outside the areas are still there from earlier frames.
    const bool had_segment = segment_ && segment_->width == width && segment_->height == height;
    // Waits until the server has read the segment for the frame before: nothing is written into it sooner.
    if (shared_memory_ && !prepare_segment(width, height)) shared_memory_ = false;
    if (!shared_memory_) {
        for (const raster::PixelArea& area : areas) put_in_bands(pixels, width, area);
        last_put_.assign(areas.begin(), areas.end());
        xcb_flush(connection_);
        return;
    }
    auto* segment = static_cast<std::uint32_t*>(segment_->memory);
    if (!had_segment) std::memcpy(segment, pixels.data(), segment_->bytes);  // a new segment holds nothing yet
    for (const raster::PixelArea& area : areas) {
        if (had_segment) {
            for (std::uint64_t y = area.y0; y < area.y1; ++y) {
                // In a frame 800 wide, row 2 of an area from x 10 to 30 starts at 2 * 800 + 10 =
                // 1610, and 80 bytes are copied.
                const std::size_t first = y * width + area.x0;
                std::memcpy(segment + first, pixels.data() + first, (area.x1 - area.x0) * 4);
            }
        }
        // The segment is the whole frame; the request takes the area out of it.
        xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(area.x0),
                          static_cast<std::uint16_t>(area.y0), static_cast<std::uint16_t>(area.x1 - area.x0),
                          static_cast<std::uint16_t>(area.y1 - area.y0), static_cast<std::int16_t>(area.x0),
                          static_cast<std::int16_t>(area.y0), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                          segment_->server_id, 0);
    }
    last_put_.assign(areas.begin(), areas.end());
    // Answered once the server has handled every put before it, so has read the segment.
    if (!areas.empty()) read_fence_ = xcb_get_input_focus(connection_);
    xcb_flush(connection_);
}

void FramePresenter::put_in_bands(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                  const raster::PixelArea& area) {
    // An area of zero width would otherwise lead to a division by zero below.
    if (area.empty()) return;
    const std::uint64_t area_width = area.x1 - area.x0;
    // Full rows lie back to back in `pixels` and can be sent from there. Narrower ones have gaps
    // between them and are packed into band_ first, because PutImage expects its rows without
    // gaps.
    const bool whole_rows = area_width == width;
    const std::size_t largest_request = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
    const std::size_t row_bytes = area_width * 4;
    // The limit comes in units of four bytes. With 262,140 bytes and an area 1000 pixels wide,
    // (262140 - 24) / 4000 gives 65 rows, so 200 rows go out as 65, 65, 65 and 5. The minimum of 1
    // keeps the loop advancing.
    const std::size_t rows_per_band = std::max<std::size_t>(1, (largest_request - kPutImageHeaderBytes) / row_bytes);
    for (std::uint64_t top = area.y0; top < area.y1;) {
        const std::size_t rows = std::min<std::size_t>(rows_per_band, area.y1 - top);
        const std::uint32_t* band = pixels.data() + top * width + area.x0;
        if (!whole_rows) {
            band_.resize(rows * area_width);
            for (std::size_t r = 0; r < rows; ++r) {
                std::memcpy(band_.data() + r * area_width, band + r * width, row_bytes);
            }
            band = band_.data();
        }
        // xcb has copied or written the data when this returns, so band_ can be refilled for the
        // next band.
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(area_width),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(area.x0),
                      static_cast<std::int16_t>(top), 0, kDepth, static_cast<std::uint32_t>(row_bytes * rows),
                      reinterpret_cast<const std::uint8_t*>(band));
        top += rows;
    }
}

void FramePresenter::fill_black(std::uint32_t width, std::uint32_t height) {
    // Rectangle sides have 16 bits in the protocol: a width of 70000 becomes 65535 here, where a
    // bare cast would wrap it to 4464.
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(std::min<std::uint32_t>(width, 65535)),
                              static_cast<std::uint16_t>(std::min<std::uint32_t>(height, 65535))};
    xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &all);
    xcb_flush(connection_);
}

}  // namespace veltrane::plugin
