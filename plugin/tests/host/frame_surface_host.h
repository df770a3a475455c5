#pragma once
// A frame-surface host for tests, benchmarks and screenshots: it hands the editor a descriptor whose callbacks
// record every present (its size, whether every pixel is opaque, and the last frame's pixels), every cursor
// kind and every wait, answer scripted input records, and note any call from a second thread. Its clock moves
// on by each wait it is asked for; a host in real time also sleeps that long, as a host's window loop would.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin/host/frame_surface_descriptor.h"
#include "plugin/view/surface_input.h"

namespace veltrane::plugin::test_host {

using HostInstant = std::chrono::steady_clock::time_point;

class FrameSurfaceHost {
public:
    enum class Waiting { moves_clock, real_time };

    struct Present {
        std::uint32_t width;
        std::uint32_t height;
        bool opaque;            // every pixel's alpha is 255
        std::uint64_t digest;   // of the pixels: equal frames have equal digests
        std::size_t iteration;  // waits before it
        HostInstant at;
    };
    struct Cursor {
        std::uint32_t kind;
        std::size_t presents_before;
    };

    explicit FrameSurfaceHost(Waiting waiting = Waiting::moves_clock) : waiting_(waiting) {}
    FrameSurfaceHost(const FrameSurfaceHost&) = delete;
    FrameSurfaceHost& operator=(const FrameSurfaceHost&) = delete;

    // The record an editor view takes as its parent; `this` is its context.
    FrameSurfaceDescriptor descriptor();
    // The host's clock, for a render thread that reads time through it.
    std::function<HostInstant()> clock();

    // Queues one poll's answer.
    void script(std::vector<SurfaceEvent> records);
    // Until `done` holds under the host's lock, polling in real time for at most 20 s.
    bool until(const std::function<bool()>& done);
    // Until the editor idles: the last `polls` waits were idle polls of 25 ms with no present among them.
    bool until_idle(std::size_t polls = 12);

    // The last presented frame as an RGBA PNG; false when nothing was presented or the file cannot be written.
    bool write_last_frame(const std::filesystem::path& path);

    // Everything below is read and written under `mutex`.
    std::mutex mutex;
    HostInstant now{};
    std::deque<std::vector<SurfaceEvent>> scripted;
    std::uint32_t claimed_count = 0;  // answered instead of the records' count when not 0
    std::vector<Present> presents;
    std::vector<std::uint8_t> last_pixels;
    std::vector<std::uint32_t> waits;
    std::vector<Cursor> cursors;
    std::thread::id callback_thread;
    int foreign_thread_calls = 0;
    // Runs inside the present callback, outside the lock: a test holds the render thread there.
    std::function<void()> during_present;

private:
    static void on_present(std::uint64_t context, const std::uint8_t* pixels, std::uint32_t width,
                           std::uint32_t height);
    static std::uint32_t on_read_events(std::uint64_t context, SurfaceEvent* records, std::uint32_t capacity);
    static bool on_wait(std::uint64_t context, std::uint32_t milliseconds);
    static void on_set_cursor(std::uint64_t context, std::uint32_t kind);
    // Under the lock.
    void note_thread();

    Waiting waiting_;
};

// FNV-1a over the bytes.
std::uint64_t pixel_digest(const std::uint8_t* bytes, std::size_t count);

}  // namespace veltrane::plugin::test_host
