/*
 * Plays the host's side of an editor window on X11. HostRunLoop keeps the registered handlers and
 * timers and calls them from run_for on the calling thread, while HostPlugFrame leads a plug-in to
 * that loop and passes on its resize requests. HostDisplay drives its own Xlib connection: it
 * makes windows, fakes input, reads pixels back and drains events through pump. X errors arrive
 * through one process-wide handler, which files them in a locked map by connection until errors()
 * reads them.
 */
#include "plugin/tests/host/x11_test_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace veltrane::plugin::test_host {

using namespace vst3;
using Clock = std::chrono::steady_clock;

namespace {

// Xlib calls the error handler on whichever thread reads the error, so the map needs a lock. Don't
// hold it across an Xlib call that can read replies: note_error takes it too and would deadlock.
std::mutex noted_errors_lock;
std::map<Display*, std::vector<std::string>> noted_errors;  // by connection

// "BadMatch (invalid parameter attributes), code 8, on request 73.0 (X_GetImage), resource 0x200007"
std::string describe_error(Display* display, const XErrorEvent& error) {
    char text[128] = {};
    XGetErrorText(display, error.error_code, text, sizeof text);
    char request[64] = {};
    const std::string major = std::to_string(error.request_code);
    // The database lists core requests by number, so 73 gives X_GetImage. Extension opcodes start
    // at 128 and aren't listed that way, so they get the default text.
    XGetErrorDatabaseText(display, "XRequest", major.c_str(), "an extension's", request, sizeof request);
    char resource[32] = {};
    std::snprintf(resource, sizeof resource, "0x%lx", error.resourceid);
    return std::string(text) + ", code " + std::to_string(error.error_code) + ", on request " + major + "." +
           std::to_string(error.minor_code) + " (" + request + "), resource " + resource;
}

// Runs inside Xlib, where a handler must not send requests on the display; the calls in
// describe_error only look up text. Xlib ignores the return value, and returning at all lets the
// process go on where the default handler would exit.
int note_error(Display* display, XErrorEvent* error) {
    std::string description = describe_error(display, *error);
    std::fprintf(stderr, "X error: %s\n", description.c_str());
    const std::lock_guard lock(noted_errors_lock);
    noted_errors[display].push_back(std::move(description));
    return 0;
}

}  // namespace

// ---- run loop ------------------------------------------------------------------------------------------------

tresult HostRunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
    if (handler == nullptr || fd < 0) return kInvalidArgument;
    if (refuse_event_handlers) return kResultFalse;
    // The loop owns this reference until unregisterEventHandler gives it back. Registering a
    // handler twice makes two entries, and one unregister call removes the first.
    handler->addRef();
    handlers_.push_back({handler, fd});
    return kResultOk;
}

tresult HostRunLoop::unregisterEventHandler(IEventHandler* handler) {
    const auto found = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.handler == handler; });
    if (found == handlers_.end()) return kInvalidArgument;
    // The entry goes before the reference does, so the list never holds a handler that this
    // release may have freed.
    handlers_.erase(found);
    handler->release();
    return kResultOk;
}

tresult HostRunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds) {
    // A zero period is refused because such a timer would be due on every pass and the loop would
    // never sleep.
    if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds period(milliseconds);
    // The first tick comes one full period after registration, not at once.
    timers_.push_back({handler, period, Clock::now() + period});
    return kResultOk;
}

tresult HostRunLoop::unregisterTimer(ITimerHandler* handler) {
    const auto found = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
    if (found == timers_.end()) return kInvalidArgument;
    timers_.erase(found);
    handler->release();
    return kResultOk;
}

// One pass: sleep until a descriptor is readable, a timer is due or `until` is reached, then run
// descriptor callbacks, then due timers.
void HostRunLoop::run_once(Clock::time_point until) {
    Clock::time_point wake = until;
    for (const Timer& timer : timers_) wake = std::min(wake, timer.due);
    std::vector<pollfd> fds;
    for (const Handler& handler : handlers_) fds.push_back({handler.fd, POLLIN, 0});
    // Rounded up, as poll counts whole milliseconds: 0.3 ms left becomes 1, where rounding down to
    // 0 would spin until the timer is due. An overdue timer is clamped to 0, since a negative
    // timeout makes poll wait without limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - Clock::now(), Clock::duration{0}));
    poll(fds.data(), fds.size(), static_cast<int>(wait.count()));

    // A callback may unregister anything: each is looked up again before it runs.
    const std::vector<Handler> watched = handlers_;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if ((fds[i].revents & POLLIN) == 0) continue;
        // watched[i] matches fds[i] because nothing changed the list in between. Its pointer is
        // only compared until found in handlers_: the loop's reference may have been the last one,
        // so an unregistered handler must not be called.
        const bool still = std::any_of(handlers_.begin(), handlers_.end(),
                                       [&](const Handler& h) { return h.handler == watched[i].handler; });
        if (still) watched[i].handler->onFDIsSet(watched[i].fd);
    }
    // Taken after the descriptor callbacks, so a timer that fell due while they ran still fires in
    // this pass. One registered by a timer callback is not in the copy and waits for the next
    // pass.
    const Clock::time_point now = Clock::now();
    const std::vector<Timer> due = timers_;
    for (const Timer& timer : due) {
        if (timer.due > now) continue;
        const auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == timer.handler; });
        if (it == timers_.end()) continue;
        // Keeps the rhythm when slightly late and drops missed ticks when far behind. With a
        // period of 16 and due at 100, running at 103 gives 116; running at 150 gives 150, so one
        // tick follows on the next pass instead of three. This is set before onTimer, which may
        // unregister the timer and leave `it` dangling.
        it->due = std::max(it->due + it->period, now);
        timer.handler->onTimer();
        ++ticks_;
        if (after_tick) after_tick();
    }
}

void HostRunLoop::run_for(std::chrono::milliseconds duration, const std::function<bool()>& done) {
    const Clock::time_point until = Clock::now() + duration;
    while (Clock::now() < until) {
        run_once(until);
        // Asked after each pass, even one that ended without a callback. The current pass is
        // always finished first.
        if (done && done()) return;
    }
}

// ---- frame ---------------------------------------------------------------------------------------------------

tresult HostPlugFrame::queryInterface(const TUID iid, void** obj) {
    // The run loop answers for itself, so the reference is counted in its held(), not the frame's.
    if (run_loop_ != nullptr && iid != nullptr && kIRunLoopIid.matches(iid)) return run_loop_->queryInterface(iid, obj);
    return answer(iid, obj, kIPlugFrameIid);
}

tresult HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (view == nullptr || newSize == nullptr || !on_resize) return kResultFalse;
    return on_resize(view, *newSize);
}

// ---- display -------------------------------------------------------------------------------------------------

std::unique_ptr<HostDisplay> HostDisplay::open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    XSetErrorHandler(note_error);
    const std::lock_guard lock(noted_errors_lock);
    // Xlib may reuse the address of a closed Display, and errors left under it would look like
    // this connection's.
    noted_errors.erase(display);  // a closed connection's, at the same address
    return std::unique_ptr<HostDisplay>(new HostDisplay(display));
}

HostDisplay::~HostDisplay() {
    // Closing syncs with the server and can still deliver errors to note_error. The lock is
    // therefore taken afterwards, and the entry erased last; display_ then serves only as a key.
    XCloseDisplay(display_);
    const std::lock_guard lock(noted_errors_lock);
    noted_errors.erase(display_);
}

int HostDisplay::fd() const { return ConnectionNumber(display_); }

std::pair<int, int> HostDisplay::origin(XWindow window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    // The window's (0, 0) translated to root coordinates, which are what fake_motion takes on that
    // screen.
    return {x, y};
}

void HostDisplay::fake_motion(int x, int y) {
    // Screen -1 means the screen the pointer is on. The flush is needed as no reply is awaited,
    // and the request could otherwise stay in Xlib's buffer.
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XFlush(display_);
}

void HostDisplay::fake_button(unsigned button, bool pressed) {
    XTestFakeButtonEvent(display_, button, pressed ? True : False, 0);
    XFlush(display_);
}

void HostDisplay::fake_key(unsigned long keysym, bool pressed) {
    // A keycode names a physical key, so the keysyms for "a" and "A" press the same one; a capital
    // needs Shift pressed by a call of its own.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), pressed ? True : False, 0);
    XFlush(display_);
}

void HostDisplay::sync() { XSync(display_, False); }

std::vector<std::string> HostDisplay::errors() {
    // Must come before the lock: the sync runs note_error on this thread for errors still on their
    // way.
    XSync(display_, False);
    const std::lock_guard lock(noted_errors_lock);
    const auto found = noted_errors.find(display_);
    return found == noted_errors.end() ? std::vector<std::string>{} : found->second;
}

XWindow HostDisplay::make_top_level(std::uint32_t width, std::uint32_t height, const std::string& title) {
    const int screen = DefaultScreen(display_);
    const Window window = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height, 0,
                                              BlackPixel(display_, screen), WhitePixel(display_, screen));
    XStoreName(display_, window, title.c_str());
    // Kept for pump, which recognises a close request by this atom. Announcing the protocol makes
    // the window manager send a message instead of closing the connection.
    delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window, &delete_window_, 1);
    // Selected before mapping, or the MapNotify awaited below could never arrive. The loop takes
    // only this window's structure events; a ConfigureNotify before the MapNotify is discarded and
    // does not reach pump.
    XSelectInput(display_, window, StructureNotifyMask);
    XMapWindow(display_, window);
    for (XEvent event;;) {
        XWindowEvent(display_, window, StructureNotifyMask, &event);
        if (event.type == MapNotify) break;
    }
    return window;
}

void HostDisplay::resize(XWindow window, std::uint32_t width, std::uint32_t height) {
    XResizeWindow(display_, window, width, height);
    XFlush(display_);
}

void HostDisplay::set_mapped(XWindow window, bool mapped) {
    if (mapped) {
        XMapWindow(display_, window);
    } else {
        XUnmapWindow(display_, window);
    }
    // After this the server has handled the request, but a window manager may intercept the
    // mapping of a top-level, which can then become viewable later.
    XSync(display_, False);
}

void HostDisplay::raise(XWindow window) {
    XRaiseWindow(display_, window);
    XFlush(display_);
}

void HostDisplay::focus(XWindow window) {
    // The server answers with BadMatch if the window is not viewable yet; that shows up in
    // errors(), not here.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
}

void HostDisplay::destroy(XWindow window) {
    // The server destroys the child windows too, including an editor embedded by another
    // connection.
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void HostDisplay::pump(const std::function<void(XWindow, std::uint32_t, std::uint32_t)>& on_configure) {
    // XPending flushes pending output and does not wait for events, so pump returns once the queue
    // is empty.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
            // Only noted: the window stays until the caller destroys it, and the flag is not
            // reset.
            close_requested_ = true;
        }
        // Moving a window also sends this event, so on_configure may hear an unchanged size.
        if (event.type == ConfigureNotify && on_configure) {
            on_configure(event.xconfigure.window, static_cast<std::uint32_t>(event.xconfigure.width),
                         static_cast<std::uint32_t>(event.xconfigure.height));
        }
    }
}

bool HostDisplay::size_of(XWindow window, std::uint32_t& width, std::uint32_t& height) {
    XWindowAttributes attributes{};
    // On failure the outputs stay as they were, and the server's BadWindow is also noted for
    // errors().
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    width = static_cast<std::uint32_t>(attributes.width);
    height = static_cast<std::uint32_t>(attributes.height);
    return true;
}

std::vector<std::uint32_t> HostDisplay::read_pixels(XWindow window, std::uint32_t& width, std::uint32_t& height) {
    // The window's state and its image are read with the server grabbed: the editor's connection resizing or
    // hiding the window between the two requests would make the image's size or the window itself unfit, and
    // the image request fail. A window that is not viewable has no image to read.
    width = 0;
    height = 0;
    XImage* image = nullptr;
    XGrabServer(display_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable) {
        width = static_cast<std::uint32_t>(attributes.width);
        height = static_cast<std::uint32_t>(attributes.height);
        image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    }
    XUngrabServer(display_);
    // Without the flush the ungrab could sit in the buffer and leave the other clients, the
    // editor's included, frozen.
    XFlush(display_);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Keeps the low 24 bits, so 0xff112233 from a 32-bit window becomes 0x112233.
            pixels[std::size_t{y} * width + x] = static_cast<std::uint32_t>(XGetPixel(image, static_cast<int>(x), static_cast<int>(y))) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return pixels;
}

bool HostDisplay::write_png(XWindow window, const std::filesystem::path& path) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint32_t> pixels = read_pixels(window, width, height);
    if (pixels.empty()) return false;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        // The narrowing casts keep the low byte of each shift: 0x112233 becomes 0x11, 0x22, 0x33.
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are packed, width * 3 bytes each, as filled above.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

XWindow HostDisplay::first_child(XWindow parent) {
    Window root = 0;
    Window parent_of = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, parent, &root, &parent_of, &children, &count) == 0) return 0;
    // XQueryTree lists children from bottom to top, so the first is the lowest in the stack. The
    // list belongs to the caller and is freed after the id is copied.
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return first;
}

bool HostDisplay::has_extension(const char* name) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display_, name, &opcode, &event, &error) != 0;
}

}  // namespace veltrane::plugin::test_host
