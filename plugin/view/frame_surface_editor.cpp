/*
 * Runs the editor on its own thread and hands finished frames to the host's callbacks. Opening
 * moves the app into that thread and blocks until the thread reports a working driver or gives up.
 * Each iteration then applies waiting commands, reads input, draws and presents if a frame is
 * wanted, and waits. The view's side shares just the channel and the stop flag with the loop, and
 * the flag counts for more, because a full channel drops commands.
 */
#include "plugin/view/frame_surface_editor.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "plugin/editor/editor_app.h"
#include "plugin/editor/host_keys.h"
#include "plugin/view/frame_driver.h"
#include "plugin/view/surface_channel.h"

namespace veltrane::plugin {

namespace {

using StopFlag = std::atomic<bool>;

// Everything the thread needs, moved into it whole. If it is destroyed with the promise unset, the
// opener's wait ends in a future_error.
struct LoopArguments {
    std::shared_ptr<SurfaceChannel> channel;
    std::promise<bool> started;
    FrameSurface surface;
    std::unique_ptr<EditorApp> app;
    std::shared_ptr<StopFlag> stop;
    PhysicalSize size;
    float scale;
    FrameClock clock;
};

// Applies what waits in the channel; false when a close command came or the view let go of the channel.
bool take_commands(SurfaceChannel& channel, const StopFlag& stop, FrameDriver& driver, FrameInstant now) {
    while (!stop.load()) {
        bool sender_gone = false;
        const std::optional<WindowCommand> command = channel.try_receive(sender_gone);
        // The sender's state counts only once the queue is empty, so commands sent before it
        // closed are still applied.
        if (!command) return !sender_gone;
        switch (command->kind) {
            case WindowCommand::Kind::resize:
                driver.width = std::max(command->width, 1u);
                driver.height = std::max(command->height, 1u);
                break;
            case WindowCommand::Kind::scale: driver.scale = effective_view_scale(command->scale); break;
            case WindowCommand::Kind::focus: driver.focused = command->focused; break;
            case WindowCommand::Kind::close: return false;
        }
        // A deadline equal to the iteration's start has passed when frame_wanted compares it with
        // a later clock reading, so several commands together cost one frame.
        driver.repaint_deadline = now;
    }
    return true;
}

// The host always gets the whole frame: it is told of no changed areas.
void present_frame(FrameSurface& surface, FrameDriver& driver, const toolkit::FrameOutput& output) {
    const FrameSurfaceDescriptor& host = surface.descriptor;
    const std::uint64_t count = std::uint64_t{driver.width} * driver.height;
    // The host reads width x height pixels from the pointer, so a frame larger than the buffer is
    // not presented. The product is taken in 64 bits to keep it from wrapping.
    if (count >= 1 && count <= driver.pixels.size()) {
        host.present(host.context, reinterpret_cast<const std::uint8_t*>(driver.pixels.data()), driver.width,
                     driver.height);
    }
    driver.changed.clear();
    const std::uint32_t cursor = surface_cursor_kind(output.platform.cursor);
    if (cursor != surface.last_cursor) {
        host.set_cursor(host.context, cursor);
        surface.last_cursor = cursor;
    }
}

void run_iterations(LoopArguments& args, FrameDriver& driver) {
    const FrameSurfaceDescriptor& host = args.surface.descriptor;
    while (!args.stop->load()) {
        const FrameInstant t0 = args.clock();
        if (!take_commands(*args.channel, *args.stop, driver, t0)) return;
        auto [input, host_key] = poll_surface_input(args.surface, *driver.ctx);
        FrameInstant now = args.clock();
        const bool drew = frame_wanted(driver, now, !input.events.empty(), host_key);
        if (drew) {
            const toolkit::FrameOutput output = draw_editor_frame(driver, std::move(input), now);
            present_frame(args.surface, driver, output);
        }
        // A stop that arrived during drawing skips the host's wait, which would otherwise hold up
        // the join in close().
        if (args.stop->load()) return;
        now = args.clock();
        std::optional<FrameDuration> until_deadline;
        // Negative when drawing ran past the deadline; surface_wait_milliseconds treats that as
        // zero.
        if (driver.repaint_deadline) until_deadline = *driver.repaint_deadline - now;
        const std::uint32_t wait = surface_wait_milliseconds(drew, now - t0, until_deadline);
        if (wait > 0) host.wait(host.context, wait);
    }
}

// The render thread. A fault ends the loop here rather than the host's process; the app still ends its
// open host edits, and the join at close finds the thread ended.
void run_frame_surface_loop(LoopArguments args) {
    // Linux allows 15 characters in a thread name; a longer one is refused, not cut.
    pthread_setname_np(pthread_self(), "lumbra-editor");
    try {
        if (args.stop->load()) {
            args.app->end_edits();
            args.channel->close_receiver();
            return;  // the promise breaks: no start message
        }
        // Built before the start message, so a failure here reaches the opener as a broken
        // promise. The app moves into the driver, which is why later code goes through
        // driver->app.
        std::unique_ptr<FrameDriver> driver =
            new_frame_driver(std::move(args.app), args.size, args.scale, false, args.clock());
        args.started.set_value(true);
        // An inner try keeps the driver alive after a fault in an iteration, so the app can still
        // end its edits; the outer handler would find args.app empty.
        try {
            run_iterations(args, *driver);
        } catch (...) {
        }
        args.channel->close_receiver();
        driver->app->end_edits();
    } catch (...) {
        args.channel->close_receiver();
        if (args.app) args.app->end_edits();
    }
}

class FrameSurfaceThread final : public EditorSurface {
public:
    FrameSurfaceThread(std::shared_ptr<SurfaceChannel> channel, std::shared_ptr<StopFlag> stop, std::thread thread)
        : channel_(std::move(channel)), stop_(std::move(stop)), thread_(std::move(thread)) {}
    ~FrameSurfaceThread() override { close(); }

    void apply(const WindowCommand& command) override {
        // The flag is set as well because try_send drops the close command when 8 others are
        // waiting.
        if (command.kind == WindowCommand::Kind::close) stop_->store(true);
        if (channel_) channel_->try_send(command);
    }

    // The flag must be set before the join, or the loop would have no sure reason to end. A second
    // call, such as the destructor's after an explicit close, finds no channel and nothing to
    // join.
    void close() override {
        stop_->store(true);
        if (channel_) {
            channel_->try_send({WindowCommand::Kind::close});
            channel_->close_sender();
            channel_.reset();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    std::shared_ptr<SurfaceChannel> channel_;
    std::shared_ptr<StopFlag> stop_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<EditorSurface> open_frame_surface_editor(std::unique_ptr<EditorApp> app,
                                                         const FrameSurfaceDescriptor& descriptor,
                                                         PhysicalSize size, float scale, FrameClock clock) {
    if (!is_drawable_view_size(size.width, size.height) || !std::isfinite(scale)) return nullptr;
    auto channel = std::make_shared<SurfaceChannel>();
    auto stop = std::make_shared<StopFlag>(false);
    LoopArguments args{channel, {}, FrameSurface{descriptor, ~std::uint32_t{0}, {}}, std::move(app), stop, size, scale, std::move(clock)};
    // Taken before args moves into the thread, since the promise goes with it.
    std::future<bool> started = args.started.get_future();
    std::thread thread;
    try {
        thread = std::thread(run_frame_surface_loop, std::move(args));
    } catch (const std::system_error&) {
        return nullptr;
    }
    bool ok = false;
    try {
        // Blocks until the thread sends its start message or drops the promise; the latter throws
        // and leaves ok false.
        ok = started.get();
    } catch (const std::future_error&) {
    }
    if (!ok) {
        stop->store(true);
        // Destroying a std::thread that is still joinable ends the process, so even a failed start
        // is joined.
        thread.join();
        return nullptr;
    }
    return std::make_unique<FrameSurfaceThread>(std::move(channel), std::move(stop), std::move(thread));
}

std::pair<toolkit::RawInput, bool> poll_surface_input(FrameSurface& surface, toolkit::Context& ctx) {
    std::array<SurfaceEvent, kSurfaceEventCapacity> records{};
    const FrameSurfaceDescriptor& host = surface.descriptor;
    // The host's count is capped at the array's size, so the loop cannot read past the records.
    const std::uint32_t count =
        std::min(host.read_events(host.context, records.data(), kSurfaceEventCapacity), kSurfaceEventCapacity);
    toolkit::RawInput input;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (std::optional<toolkit::Event> event = translate_surface_event(records[i], surface.input)) {
            input.events.push_back(std::move(*event));
        }
    }
    // Read after the loop, so the pass gets the modifiers as the whole batch left them.
    input.modifiers = surface.input.modifiers;
    const bool host_key = surface.input.pending_language != kNoPendingLanguage;
    if (host_key) {
        store_host_language(ctx, static_cast<std::uint8_t>(surface.input.pending_language));
        // Cleared once stored, so one language record forces one frame and not a frame on every
        // iteration.
        surface.input.pending_language = kNoPendingLanguage;
    }
    return {std::move(input), host_key};
}

}  // namespace veltrane::plugin
