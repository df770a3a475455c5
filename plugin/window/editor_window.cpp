/*
 * Runs an X11 child window through XCB on a connection of its own. Creation opens the connection,
 * picks a visual that fits the frame layout and maps the window; the timer and descriptor
 * callbacks then go to a run loop. Draining turns waiting events into pending input and updates
 * the size, hidden and destroyed flags, and collecting hands that input over as one frame's worth.
 * Finished frames are copied into a kept frame, which serves later repaints, and go to screen by
 * changed areas or whole, depending on the kept size and the stale flag.
 */
#include "plugin/window/editor_window.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "plugin/host_call.h"
#include "plugin/window/x11_input.h"
#include "plugin/window/x11_present.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {

// The two limits work together: 8192 x 2048 is exactly 16,777,216 pixels and passes, while 8192 x
// 2049 meets the side limit but not the area limit.
constexpr std::uint64_t kLargestSide = 8192;
constexpr std::uint64_t kLargestArea = 16'777'216;
constexpr std::chrono::milliseconds kLongestTimerPeriod{60'000};

// Structure events report resizing, mapping and destruction, visibility events report being
// covered, and exposure asks for a repaint. An event left out of this mask is not selected on the
// window, so the state it drives would go out of date.
constexpr std::uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                     XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                     XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                     XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE |
                                     XCB_EVENT_MASK_VISIBILITY_CHANGE;

template <typename Reply>
using ReplyHandle = std::unique_ptr<Reply, decltype(&std::free)>;

// XCB allocates replies, errors and events with malloc and leaves them to the caller, so they need
// free rather than delete. A null reply gives an empty handle, which callers test as a failure.
template <typename Reply>
ReplyHandle<Reply> own(Reply* reply) {
    return ReplyHandle<Reply>(reply, &std::free);
}

// A null error prints as code 0, so the text can be built whether or not the server sent details.
std::string server_error_text(const char* request, const xcb_generic_error_t* error) {
    return std::string(request) + ": " + std::to_string(error != nullptr ? error->error_code : 0);
}

// With these masks a pixel is 0xRRGGBB in its low 24 bits, for example 0xff0000 for full red. A
// visual with red and blue swapped is refused even though its depth is the same.
bool frame_layout_visual(const xcb_visualtype_t& visual) {
    return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xff0000 &&
           visual.green_mask == 0x00ff00 && visual.blue_mask == 0x0000ff;
}

// The result points into the setup data, which belongs to the connection, so it must not be used
// after the connection closes.
const xcb_screen_t* screen_of_root(const xcb_setup_t& setup, xcb_window_t root) {
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(&setup); it.rem > 0; xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

// The parent's visual when it has the frame layout at depth 24, else the first depth-24 visual that does.
std::optional<xcb_visualid_t> child_visual(const xcb_screen_t& screen, xcb_visualid_t parent_visual,
                                           std::uint8_t parent_depth) {
    std::optional<xcb_visualid_t> first;
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem > 0;
         xcb_depth_next(&depth)) {
        if (depth.data->depth != 24) continue;
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem > 0;
             xcb_visualtype_next(&visual)) {
            if (!frame_layout_visual(*visual.data)) continue;
            // A match with the parent returns at once, even if an earlier visual is already held
            // as the fallback; it spares the child a colormap of its own.
            if (visual.data->visual_id == parent_visual && parent_depth == 24) return parent_visual;
            if (!first) first = visual.data->visual_id;
        }
    }
    return first;
}

// The 0 for only_if_exists makes the server create the atom when no client has used the name yet.
// Waiting for the reply costs a round trip, and a failed request comes back as XCB_ATOM_NONE.
xcb_atom_t intern_atom(xcb_connection_t* connection, std::string_view name) {
    auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// XEmbed's info: protocol version 0, mapped.
void set_xembed_info(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t info = intern_atom(connection, "_XEMBED_INFO");
    if (info == XCB_ATOM_NONE) return;
    const std::uint32_t values[] = {0, 1};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, info, info, 32, 2, values);
}

}  // namespace

// The side checks come first, so the product is taken only for sides up to 8192 and cannot
// overflow 64 bits. Zero sides pass; callers keep them as a size and give the real window 1 pixel.
bool is_child_window_size(std::uint64_t width, std::uint64_t height) noexcept {
    return width <= kLargestSide && height <= kLargestSide && width * height <= kLargestArea;
}

WindowResult<std::unique_ptr<EditorWindow>> check_parent_window(std::uint32_t parent, std::uint32_t width,
                                                                 std::uint32_t height, ChildWindowOptions options) {
    // Size and a zero parent are refused before a connection is opened, and a wrong size is
    // reported first when both are wrong.
    if (!is_child_window_size(width, height)) return window_failure(WindowError::Kind::invalid_size);
    if (parent == 0) return window_failure(WindowError::Kind::invalid_parent_window);
    return create_child_window(parent, width, height, options);
}

// The size must already satisfy is_child_window_size, as check_parent_window ensures: the sides
// are narrowed to 16 bits below without another check.
WindowResult<std::unique_ptr<EditorWindow>> create_child_window(std::uint32_t parent, std::uint32_t width,
                                                               std::uint32_t height, ChildWindowOptions options) {
    // The window object owns the connection from the start, so each early return below closes it
    // through the destructor. xcb_connect gives back an object even on failure, and that one has
    // to be disconnected too.
    std::unique_ptr<EditorWindow> window(new EditorWindow());
    window->connection_ = xcb_connect(nullptr, nullptr);
    xcb_connection_t* connection = window->connection_;
    if (const int error = xcb_connection_has_error(connection); error != 0) {
        return window_message("xcb_connect: " + std::to_string(error));
    }
    const xcb_setup_t& setup = *xcb_get_setup(connection);
    if (!server_takes_frames_as_is(setup)) return window_message("No 32-bit image format of depth 24");

    // A window that does not exist answers both requests with an error.
    auto geometry = own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr));
    auto attributes =
        own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, parent), nullptr));
    if (!geometry || !attributes) return window_failure(WindowError::Kind::invalid_parent_window);
    const xcb_screen_t* screen = screen_of_root(setup, geometry->root);
    if (screen == nullptr) return window_failure(WindowError::Kind::invalid_parent_window);
    const std::optional<xcb_visualid_t> visual = child_visual(*screen, attributes->visual, geometry->depth);
    if (!visual) return window_message("No TrueColor visual of depth 24");

    window->window_ = xcb_generate_id(connection);
    xcb_create_window_value_list_t values{};
    std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
    values.background_pixmap = XCB_BACK_PIXMAP_NONE;  // the window paints itself; the server never clears it
    // Without an explicit border pixel the border would be copied from the parent, which the
    // server rejects with a match error when the parent's depth is not 24.
    values.border_pixel = 0;
    // Keeps the old picture anchored at the top left when the window is resized, instead of
    // letting the server discard it.
    values.bit_gravity = XCB_GRAVITY_NORTH_WEST;
    values.event_mask = kEventMask;
    // A colormap belongs to one visual, so the parent's can be inherited only when both windows
    // share theirs. Otherwise creating the window without its own colormap would fail with a match
    // error.
    if (*visual != attributes->visual) {
        window->colormap_ = xcb_generate_id(connection);
        xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, window->colormap_, screen->root, *visual);
        mask |= XCB_CW_COLORMAP;
        values.colormap = window->colormap_;
    }
    const auto created = xcb_create_window_aux_checked(
        connection, 24, window->window_, parent, 0, 0, static_cast<std::uint16_t>(std::max(width, 1u)),
        static_cast<std::uint16_t>(std::max(height, 1u)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, *visual, mask, &values);
    // Waits for the server's verdict, so a parent that vanished after the queries above is still
    // reported as an invalid parent. Clearing window_ keeps the destructor from destroying an id
    // that never became a window.
    if (auto error = own(xcb_request_check(connection, created))) {
        window->window_ = 0;
        return error->error_code == XCB_WINDOW ? window_failure(WindowError::Kind::invalid_parent_window)
                                               : window_message(server_error_text("CreateWindow", error.get()));
    }
    // Set before mapping, so that an embedder reacting to the new window already finds the
    // property.
    set_xembed_info(connection, window->window_);
    window->client_width_ = width;
    window->client_height_ = height;
    window->zero_size_ = width == 0 || height == 0;
    window->presenter_ = std::make_unique<FramePresenter>(connection, window->window_, options.shared_memory);
    window->keyboard_ = X11Keyboard::open(connection);
    xcb_map_window(connection, window->window_);
    xcb_flush(connection);
    return window;
}

// The order matters: handlers are unregistered while the descriptor is still open, and the
// presenter and keyboard go before the connection they were given. A window the server has already
// destroyed is not destroyed again, as its id is no longer valid.
EditorWindow::~EditorWindow() {
    if (connection_ == nullptr) return;
    unregister_handlers();
    presenter_.reset();
    if (window_ != 0 && !destroyed_) xcb_destroy_window(connection_, window_);
    if (colormap_ != 0) xcb_free_colormap(connection_, colormap_);
    xcb_flush(connection_);
    keyboard_.reset();
    xcb_disconnect(connection_);
}

bool EditorWindow::uses_shared_memory() const noexcept { return presenter_ && presenter_->uses_shared_memory(); }

// The thread is compared first, so a call from a foreign thread returns before it reads state that
// the owner may be changing.
WindowResult<void> EditorWindow::usable() const {
    if (std::this_thread::get_id() != owner_) return window_failure(WindowError::Kind::wrong_thread);
    if (destroyed_ || xcb_connection_has_error(connection_) != 0) {
        return window_failure(WindowError::Kind::window_destroyed);
    }
    return {};
}

void EditorWindow::repaint() {
    if (frame_.empty()) {
        presenter_->fill_black(std::max(client_width_, 1u), std::max(client_height_, 1u));
    } else {
        // Uses the kept frame's own size, which can differ from the client size between a resize
        // and the next frame.
        const raster::PixelArea whole{0, 0, frame_width_, frame_height_};
        put_areas({&whole, 1});
    }
}

void EditorWindow::put_areas(std::span<const raster::PixelArea> areas) {
    presenter_->present(frame_, frame_width_, frame_height_, areas);
    // Clearing the flag is right on both paths: repaint sends the whole kept frame, and the
    // partial path in invalidate_child_window is reached only when the flag is already false.
    screen_stale_ = false;
}

std::span<const raster::PixelArea> EditorWindow::last_put_areas() const noexcept {
    if (!presenter_) return {};
    return presenter_->last_put();
}

// Drops only the descriptor watch. run_loop_ stays, because the timer is still registered with it
// and must be unregistered there later.
void EditorWindow::unregister_event_handler() {
    if (!run_loop_ || !event_handler_) return;
    call_host([&] { return run_loop_->unregisterEventHandler(event_handler_.get()); });
    event_handler_ = {};
}

void EditorWindow::unregister_handlers() {
    if (!run_loop_) return;
    // Moving the run loop out first makes a nested call during the host calls return at once, so
    // nothing is unregistered twice. The handlers are released only after the host has been told
    // to let go of them.
    ComRef<IRunLoop> run_loop = std::move(run_loop_);
    if (event_handler_) call_host([&] { return run_loop->unregisterEventHandler(event_handler_.get()); });
    if (timer_) call_host([&] { return run_loop->unregisterTimer(timer_.get()); });
    event_handler_ = {};
    timer_ = {};
}

WindowResult<void> start_child_timer(EditorWindow& window, ComRef<IRunLoop> run_loop,
                                     std::chrono::milliseconds period, RunLoopCallback on_tick,
                                     RunLoopCallback on_readable) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    if (period.count() <= 0 || period > kLongestTimerPeriod) return window_message("Invalid child timer period");
    if (!run_loop) return window_message("No run loop");
    // All arguments are checked before this point, so a bad period or a missing run loop leaves a
    // running timer alone. If registerTimer then fails, the window is left with no timer at all.
    window.unregister_handlers();
    ComRef<ITimerHandler> timer = create_child_timer_handler(std::move(on_tick));
    const tresult registered = call_host(
        [&] { return run_loop->registerTimer(timer.get(), static_cast<TimerInterval>(period.count())); });
    if (registered != kResultOk) return window_message("registerTimer: " + std::to_string(registered));
    window.run_loop_ = std::move(run_loop);
    window.timer_ = std::move(timer);
    ComRef<IEventHandler> handler = create_connection_event_handler(std::move(on_readable));
    const int descriptor = xcb_get_file_descriptor(window.connection_);
    // The handler is stored only when the host accepted it, so the unregister functions never hand
    // back one that was refused. Refusal is not an error here, and the timer stays registered.
    if (call_host([&] { return window.run_loop_->registerEventHandler(handler.get(), descriptor); }) == kResultOk) {
        window.event_handler_ = std::move(handler);
    }
    return {};
}

WindowResult<void> stop_child_timer(EditorWindow& window) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    window.unregister_handlers();
    return {};
}

WindowResult<void> set_child_window_pos(EditorWindow& window, std::uint32_t width, std::uint32_t height) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    if (!is_child_window_size(width, height)) return window_failure(WindowError::Kind::invalid_size);
    window.zero_size_ = width == 0 || height == 0;
    // The flag is only ever raised here, so setting the same size again does not lose a pending
    // whole-frame put.
    window.screen_stale_ = window.screen_stale_ || width != window.client_width_ || height != window.client_height_;
    window.client_width_ = width;
    window.client_height_ = height;
    // A request for 0 x 300 keeps 0 x 300 as the client size and sets zero_size_, while the server
    // is asked for 1 x 300.
    const std::uint32_t size[] = {std::max(width, 1u), std::max(height, 1u)};
    xcb_configure_window(window.connection_, window.window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(window.connection_);
    return {};
}

WindowResult<void> invalidate_child_window(EditorWindow& window, std::span<const std::uint32_t> pixels,
                                           std::span<const raster::PixelArea> changed) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    const std::uint64_t width = window.client_width_;
    const std::uint64_t height = window.client_height_;
    if (!is_child_window_size(width, height)) return window_failure(WindowError::Kind::invalid_size);
    // The frame must cover the client size exactly: 800 x 600 needs 480,000 pixels. The error
    // carries the expected count first, then the one received.
    if (pixels.size() != width * height) {
        return fail(WindowError{WindowError::Kind::frame_size_mismatch, width * height, pixels.size(), {}});
    }
    // A zero-sided client has an empty frame, which succeeds without touching the kept frame or
    // the screen.
    if (pixels.empty()) return {};
    const bool same_size = window.frame_width_ == width && window.frame_height_ == height;
    // The areas in `changed` mean something only against a kept frame of the same size that is
    // also on screen. Otherwise everything is copied, and repaint puts the whole frame.
    if (!same_size || window.screen_stale_) {
        window.frame_.assign(pixels.begin(), pixels.end());
        window.frame_width_ = static_cast<std::uint32_t>(width);
        window.frame_height_ = static_cast<std::uint32_t>(height);
        window.repaint();
        return {};
    }
    window.changed_.clear();
    const raster::PixelArea frame{0, 0, width, height};
    for (const raster::PixelArea& area : changed) {
        // Clipping to the frame keeps the row copies below inside both buffers. x1 and y1 are
        // exclusive, so the frame's far corner is (width, height).
        const raster::PixelArea inside = raster::area_intersection(area, frame);
        if (inside.empty()) continue;
        window.changed_.push_back(inside);
        for (std::uint64_t y = inside.y0; y < inside.y1; ++y) {
            // Index of the row's first changed pixel: at width 800, y = 2 and x0 = 10 give 1610.
            // The source and the kept frame share this layout, so one index serves both.
            const std::size_t first = y * width + inside.x0;
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(first), inside.x1 - inside.x0,
                        window.frame_.begin() + static_cast<std::ptrdiff_t>(first));
        }
    }
    window.put_areas(window.changed_);
    return {};
}

WindowResult<void> drain_window_events(EditorWindow& window) {
    // Does not go through usable(), since that would refuse a destroyed window whose events still
    // have to be read off.
    if (std::this_thread::get_id() != window.owner_) return window_failure(WindowError::Kind::wrong_thread);
    // A broken connection leaves its descriptor readable for good: stop watching it, or a host polling it
    // would call back without end. The ticks still come and report the window gone.
    if (xcb_connection_has_error(window.connection_) != 0) {
        window.unregister_event_handler();
        return window_failure(WindowError::Kind::window_destroyed);
    }
    // Read even once the window is gone: whatever the server still sends (a keyboard mapping change reaches
    // every client) would otherwise keep the descriptor readable.
    bool repaint = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(window.connection_)) {
        auto event = own(raw);
        if (window.destroyed_) continue;  // only read off
        const WindowEventEffect effect =
            translate_window_event(*event, window.window_, window.pending_, window.keyboard_.get());
        // Exposures are gathered over the whole loop, so a burst of them costs one repaint, done
        // after the last size change has been read.
        repaint = repaint || effect.repaint;
        if (effect.take_focus) {
            xcb_set_input_focus(window.connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window.window_, XCB_CURRENT_TIME);
        }
        if (effect.configured && !window.zero_size_ &&
            is_child_window_size(effect.configured->first, effect.configured->second)) {
            window.client_width_ = effect.configured->first;
            window.client_height_ = effect.configured->second;
        }
        if (effect.destroyed) window.destroyed_ = true;
        if (effect.seen) {
            // Must run before hidden_ is updated, because only a change from hidden to seen
            // counts. Being seen does not clear screen_stale_; that waits until a frame is put.
            window.shown_again_ = window.shown_again_ || (*effect.seen && window.hidden_);
            window.hidden_ = !*effect.seen;
            window.screen_stale_ = window.screen_stale_ || window.hidden_;
        }
    }
    if (window.destroyed_) return window_failure(WindowError::Kind::window_destroyed);
    if (repaint) window.repaint();
    // Polling for events does not send queued requests, so a focus request made in the loop could
    // otherwise sit in the output buffer.
    xcb_flush(window.connection_);
    return {};
}

WindowResult<bool> child_window_seen(EditorWindow& window) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    // Answers without asking the server when the flags already settle it, which saves the round
    // trip.
    if (window.zero_size_ || window.hidden_) return false;
    // Unmapping an ancestor (a host closing its editor window) tells the child nothing: ask the server.
    auto attributes = own(xcb_get_window_attributes_reply(
        window.connection_, xcb_get_window_attributes(window.connection_, window.window_), nullptr));
    // A missing reply counts as not viewable. Viewable needs the window and all its ancestors to
    // be mapped, so an unmapped ancestor shows up here.
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (!viewable) {
        // Recording the state makes later calls return early, and lets the next event that shows
        // the window raise shown_again_.
        window.hidden_ = true;
        window.screen_stale_ = true;
    }
    return viewable;
}

bool take_child_window_shown_again(EditorWindow& window) { return std::exchange(window.shown_again_, false); }

WindowResult<toolkit::RawInput> collect_window_input(EditorWindow& window, float scale) {
    if (auto usable = window.usable(); !usable) return fail(usable.error());
    // X11 event coordinates are signed 16-bit, so dividing both extremes and the client size
    // proves that converted positions stay finite. A scale of 1e-35 is positive and finite, yet
    // 32767 / 1e-35 overflows a float and is refused.
    const bool finite = std::isfinite(scale) && scale > 0.0f && std::isfinite(32767.0f / scale) &&
                        std::isfinite(-32768.0f / scale) && std::isfinite(window.client_width_ / scale) &&
                        std::isfinite(window.client_height_ / scale);
    if (!finite) return window_failure(WindowError::Kind::invalid_scale);
    // Seconds since the window object was made, on a steady clock, so changes to the system time
    // cannot make it run backwards.
    const double time = std::chrono::duration<double>(std::chrono::steady_clock::now() - window.created_).count();
    return window.pending_.take_frame_input(window.client_width_, window.client_height_, scale, time);
}

}  // namespace veltrane::plugin
