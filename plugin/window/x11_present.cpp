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
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool ok = version != nullptr;
    std::free(version);
    return ok;
}

}  // namespace

bool server_takes_frames_as_is(const xcb_setup_t& setup) {
    if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(&setup);
    for (; format.rem > 0; xcb_format_next(&format)) {
        if (format.data->depth == kDepth) return format.data->bits_per_pixel == 32;
    }
    return false;
}

FramePresenter::FramePresenter(xcb_connection_t* connection, xcb_window_t window, bool try_shared_memory)
    : connection_(connection), window_(window), gc_(xcb_generate_id(connection)) {
    const std::uint32_t values[] = {0, 0};  // black foreground, no graphics exposures
    xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    shared_memory_ = try_shared_memory && server_offers_shared_memory(connection_);
}

FramePresenter::~FramePresenter() {
    release_segment();
    xcb_free_gc(connection_, gc_);
}

void FramePresenter::wait_for_server_read() {
    if (!read_fence_) return;
    std::free(xcb_get_input_focus_reply(connection_, *read_fence_, nullptr));
    read_fence_.reset();
}

void FramePresenter::release_segment() {
    if (!segment_) return;
    wait_for_server_read();
    xcb_shm_detach(connection_, segment_->server_id);
    shmdt(segment_->memory);
    segment_.reset();
}

bool FramePresenter::prepare_segment(std::uint32_t width, std::uint32_t height) {
    if (segment_ && segment_->width == width && segment_->height == height) {
        wait_for_server_read();
        return true;
    }
    release_segment();
    const std::size_t bytes = std::size_t{width} * height * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const std::uint32_t server_id = xcb_generate_id(connection_);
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

void FramePresenter::present(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return;
    if (shared_memory_ && !prepare_segment(width, height)) shared_memory_ = false;
    if (!shared_memory_) {
        put_in_bands(pixels, width, height);
        xcb_flush(connection_);
        return;
    }
    std::memcpy(segment_->memory, pixels.data(), segment_->bytes);
    xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0, 0, kDepth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_->server_id, 0);
    read_fence_ = xcb_get_input_focus(connection_);
    xcb_flush(connection_);
}

void FramePresenter::put_in_bands(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height) {
    const std::size_t largest_request = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
    const std::size_t row_bytes = std::size_t{width} * 4;
    const std::size_t rows_per_band =
        std::max<std::size_t>(1, (largest_request - kPutImageHeaderBytes) / row_bytes);
    for (std::uint32_t top = 0; top < height;) {
        const auto rows = static_cast<std::uint32_t>(std::min<std::size_t>(rows_per_band, height - top));
        const auto* band = reinterpret_cast<const std::uint8_t*>(pixels.data() + std::size_t{top} * width);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, kDepth,
                      static_cast<std::uint32_t>(row_bytes * rows), band);
        top += rows;
    }
}

void FramePresenter::fill_black(std::uint32_t width, std::uint32_t height) {
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(std::min<std::uint32_t>(width, 65535)),
                              static_cast<std::uint16_t>(std::min<std::uint32_t>(height, 65535))};
    xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &all);
    xcb_flush(connection_);
}

}  // namespace veltrane::plugin
