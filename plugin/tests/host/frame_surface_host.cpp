/*
 * Plays the host side of a frame surface: each callback in the descriptor turns its context back
 * into the host and records the call under the mutex. Scripted records go out through the read
 * callback, one batch per call, and the wait callback moves the clock. A present stores how many
 * waits came before it, which puts both lists on one timeline. The test's thread watches that
 * timeline through until and until_idle.
 */
#include "plugin/tests/host/frame_surface_host.h"

#include <png.h>

#include <algorithm>

namespace veltrane::plugin::test_host {
namespace {

// The context is the host's own address, so the host must outlive the last callback.
FrameSurfaceHost& surface_host_of(std::uint64_t context) { return *reinterpret_cast<FrameSurfaceHost*>(context); }

}  // namespace

// Sizes are not mixed in: a 2 by 8 frame and a 4 by 4 frame holding the same 64 bytes share a
// digest.
std::uint64_t pixel_digest(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < count; ++i) digest = (digest ^ bytes[i]) * 0x100000001b3u;
    return digest;
}

FrameSurfaceDescriptor FrameSurfaceHost::descriptor() {
    return {1, sizeof(FrameSurfaceDescriptor), reinterpret_cast<std::uint64_t>(this), on_present, on_read_events,
            on_wait, on_set_cursor};
}

std::function<HostInstant()> FrameSurfaceHost::clock() {
    // Each reading takes the mutex, so calling the clock from inside an until predicate would
    // deadlock.
    return [this] {
        std::lock_guard lock(mutex);
        return now;
    };
}

void FrameSurfaceHost::script(std::vector<SurfaceEvent> records) {
    std::lock_guard lock(mutex);
    scripted.push_back(std::move(records));
}

bool FrameSurfaceHost::until(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
        {
            // The predicate runs with the mutex held, so it reads the fields directly and must not
            // call script or anything else that locks.
            std::lock_guard lock(mutex);
            if (done()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool FrameSurfaceHost::until_idle(std::size_t polls) {
    return until([&] {
        const std::size_t n = waits.size();
        if (n < polls) return false;
        // With 12 polls and 40 waits, waits 28 to 39 must all be 25 and the last present's
        // iteration at most 28.
        for (std::size_t i = n - polls; i < n; ++i) {
            if (waits[i] != 25) return false;
        }
        return presents.empty() || presents.back().iteration + polls <= n;
    });
}

bool FrameSurfaceHost::write_last_frame(const std::filesystem::path& path) {
    std::lock_guard lock(mutex);
    if (presents.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = presents.back().width;
    image.height = presents.back().height;
    // The editor hands over premultiplied pixels; every one is opaque, so they read as plain RGBA.
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed without padding.
    return png_image_write_to_file(&image, path.c_str(), 0, last_pixels.data(), 0, nullptr) != 0;
}

void FrameSurfaceHost::note_thread() {
    // The first caller sets the thread that later calls are compared with.
    if (callback_thread == std::thread::id{}) callback_thread = std::this_thread::get_id();
    if (callback_thread != std::this_thread::get_id()) foreign_thread_calls++;
}

void FrameSurfaceHost::on_present(std::uint64_t context, const std::uint8_t* pixels, std::uint32_t width,
                                  std::uint32_t height) {
    FrameSurfaceHost& host = surface_host_of(context);
    const std::size_t bytes = std::size_t{width} * height * 4;
    bool opaque = true;
    for (std::size_t i = 3; i < bytes; i += 4) opaque = opaque && pixels[i] == 255;
    const std::uint64_t digest = pixel_digest(pixels, bytes);
    {
        std::lock_guard lock(host.mutex);
        host.note_thread();
        host.last_pixels.assign(pixels, pixels + bytes);
        host.presents.push_back({width, height, opaque, digest, host.waits.size(), host.now});
    }
    // Called with the mutex released, since a hook that blocks while holding it would also block
    // the test's thread in until.
    if (host.during_present) host.during_present();
}

std::uint32_t FrameSurfaceHost::on_read_events(std::uint64_t context, SurfaceEvent* records, std::uint32_t capacity) {
    FrameSurfaceHost& host = surface_host_of(context);
    std::lock_guard lock(host.mutex);
    host.note_thread();
    if (host.scripted.empty()) return 0;
    const std::vector<SurfaceEvent> next = std::move(host.scripted.front());
    host.scripted.pop_front();
    std::copy_n(next.begin(), std::min<std::size_t>(next.size(), capacity), records);
    // A claimed count changes only the answer: with 64 records queued, room for 64 and 1000
    // claimed, 64 are copied and 1000 is returned.
    return host.claimed_count != 0 ? host.claimed_count : static_cast<std::uint32_t>(next.size());
}

bool FrameSurfaceHost::on_wait(std::uint64_t context, std::uint32_t milliseconds) {
    FrameSurfaceHost& host = surface_host_of(context);
    {
        std::lock_guard lock(host.mutex);
        host.note_thread();
        host.waits.push_back(milliseconds);
        host.now += std::chrono::milliseconds(milliseconds);
    }
    if (host.waiting_ == Waiting::real_time) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    } else {
        // The studio's workers answer in real time: a host that moves only its clock still gives them a moment.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void FrameSurfaceHost::on_set_cursor(std::uint64_t context, std::uint32_t kind) {
    FrameSurfaceHost& host = surface_host_of(context);
    std::lock_guard lock(host.mutex);
    host.note_thread();
    host.cursors.push_back({kind, host.presents.size()});
}

}  // namespace veltrane::plugin::test_host
