#include "plugin/view/child_window_editor.h"

#include <cmath>

#include "plugin/editor/editor_app.h"
#include "plugin/view/frame_driver.h"

namespace veltrane::plugin {

namespace {

// Reads what waits on the connection; the window's own lock is tried only, so a handler called while a tick
// or a view method holds it leaves the events to the next tick.
void read_window_events(const std::weak_ptr<WindowSlot>& slot) {
    const std::shared_ptr<WindowSlot> window = slot.lock();
    if (!window) return;
    if (auto held = window->try_lock()) (void)drain_window_events(**held);
}

}  // namespace

std::unique_ptr<ChildWindowSurface> open_editor_window(std::unique_ptr<EditorApp> app, ComRef<vst3::IRunLoop> run_loop,
                                                       std::uint32_t parent, PhysicalSize size, float scale,
                                                       ChildWindowOptions options) {
    if (!is_drawable_view_size(size.width, size.height) || !std::isfinite(scale)) return nullptr;
    WindowResult<std::unique_ptr<EditorWindow>> window = check_parent_window(parent, size.width, size.height, options);
    if (!window) return nullptr;
    std::shared_ptr<PluginSession> session = app->sink().session();
    auto window_slot = std::make_shared<WindowSlot>(std::move(window.value()));
    auto driver_slot = std::make_shared<DriverSlot>(
        new_frame_driver(std::move(app), size, scale, true, std::chrono::steady_clock::now()));
    EditorTickMark ticking;
    if (auto held = window_slot->lock()) {
        std::weak_ptr<WindowSlot> weak_window = window_slot;
        std::weak_ptr<DriverSlot> weak_driver = driver_slot;
        const WindowResult<void> started = start_child_timer(
            **held, std::move(run_loop), kEditorTickPeriod,
            [weak_window, weak_driver] { step_editor_frame(weak_window, weak_driver); },
            [weak_window] { read_window_events(weak_window); });
        if (started) ticking = EditorTickMark(std::move(session));
    }
    return std::make_unique<ChildWindowSurface>(std::move(window_slot), std::move(driver_slot), std::move(ticking));
}

void step_editor_frame(const std::weak_ptr<WindowSlot>& window_slot, const std::weak_ptr<DriverSlot>& driver_slot) {
    const std::shared_ptr<WindowSlot> window_lock = window_slot.lock();
    const std::shared_ptr<DriverSlot> driver_lock = driver_slot.lock();
    if (!window_lock || !driver_lock) return;
    auto window = window_lock->try_lock();
    if (!window) return;
    auto driver = driver_lock->try_lock();
    if (!driver) return;
    EditorWindow& editor_window = **window;
    FrameDriver& frame = **driver;
    HostEditSink& sink = frame.app->sink();
    send_moved_host_values(*sink.link(), *sink.session());

    // A run loop that refused the event handler still gets input a tick later.
    if (!drain_window_events(editor_window)) return;
    WindowResult<toolkit::RawInput> input = collect_window_input(editor_window, frame.scale);
    if (!input) return;
    frame.width = std::max(editor_window.client_width(), 1u);
    frame.height = std::max(editor_window.client_height(), 1u);
    const FrameInstant now = std::chrono::steady_clock::now();
    // What the window shows after it was hidden is stale.
    if (take_child_window_shown_again(editor_window)) frame.repaint_deadline = now;
    if (!frame_wanted(frame, now, !input.value().events.empty(), false)) return;
    // A window that cannot be seen draws nothing, and has the processor stop filling the analysis rings
    // until it can be seen again.
    const WindowResult<bool> seen = child_window_seen(editor_window);
    frame.app->set_display_shown(seen && seen.value());
    if (!seen || !seen.value()) return;
    draw_editor_frame(frame, std::move(input.value()), now);
    if (invalidate_child_window(editor_window, frame.pixels, frame.changed)) frame.changed.clear();
}

ChildWindowSurface::~ChildWindowSurface() {
    // The window goes first: its handlers leave the run loop before the app they would tick is dropped.
    if (auto held = window_->lock()) held->reset();
}

void ChildWindowSurface::apply(const WindowCommand& command) {
    auto window = window_->lock();
    if (!window) return;
    auto driver = driver_->lock();
    if (!driver) return;
    FrameDriver& frame = **driver;
    switch (command.kind) {
        case WindowCommand::Kind::resize:
            (void)set_child_window_pos(**window, command.width, command.height);
            frame.width = command.width;
            frame.height = command.height;
            break;
        case WindowCommand::Kind::scale: frame.scale = effective_view_scale(command.scale); break;
        case WindowCommand::Kind::focus: frame.focused = command.focused; break;
        case WindowCommand::Kind::close: return;
    }
    frame.repaint_deadline = std::chrono::steady_clock::now();
}

void ChildWindowSurface::close() {
    if (auto window = window_->lock()) (void)stop_child_timer(**window);
    ticking_.reset();
    if (auto driver = driver_->lock()) (*driver)->app->end_edits();
}

}  // namespace veltrane::plugin
