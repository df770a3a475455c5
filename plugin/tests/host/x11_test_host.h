#pragma once
// What a Linux VST3 host gives the editor's window: an Xlib display with a top-level window to embed
// the editor in, a run loop that fires the timers and watches the descriptors a plug-in registers, and a
// frame that hands out that run loop. The display tests and the editor_host program share them. Xlib's
// header stays out of this one: its macros (None, Status, Bool) collide with names of ours.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/vst3/plug_frame.h"

struct _XDisplay;

namespace veltrane::plugin::test_host {

// An X window id.
using XWindow = unsigned long;

// A host object on the host's own scope: it counts references but is never freed by them.
template <typename Interface>
class HostObject : public Interface {
public:
    vst3::uint32 addRef() override { return static_cast<vst3::uint32>(++references_); }
    vst3::uint32 release() override { return static_cast<vst3::uint32>(--references_); }
    // References the plug-in took and has not given back.
    long held() const { return references_; }

protected:
    ~HostObject() = default;
    vst3::tresult answer(const vst3::TUID iid, void** obj, const vst3::Uid& own_iid) {
        if (obj == nullptr || iid == nullptr) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (!vst3::kFUnknownIid.matches(iid) && !own_iid.matches(iid)) return vst3::kNoInterface;
        addRef();
        *obj = static_cast<Interface*>(this);
        return vst3::kResultOk;
    }

private:
    long references_ = 0;
};

class HostRunLoop final : public HostObject<vst3::IRunLoop> {
public:
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override { return answer(iid, obj, vst3::kIRunLoopIid); }
    vst3::tresult registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) override;
    vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval milliseconds) override;
    vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;

    // Runs timers and descriptor callbacks for `duration`, or until `done` answers true after a callback.
    void run_for(std::chrono::milliseconds duration, const std::function<bool()>& done = {});

    std::size_t timer_count() const { return timers_.size(); }
    std::size_t handler_count() const { return handlers_.size(); }
    std::uint64_t ticks() const { return ticks_; }

    bool refuse_event_handlers = false;
    // Called after every timer callback, for a test to look at what the tick did.
    std::function<void()> after_tick;

private:
    struct Timer {
        vst3::ITimerHandler* handler;
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
    };
    struct Handler {
        vst3::IEventHandler* handler;
        int fd;
    };
    void run_once(std::chrono::steady_clock::time_point until);

    std::vector<Timer> timers_;
    std::vector<Handler> handlers_;
    std::uint64_t ticks_ = 0;
};

class HostPlugFrame final : public HostObject<vst3::IPlugFrame> {
public:
    explicit HostPlugFrame(HostRunLoop* run_loop) : run_loop_(run_loop) {}
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
    // Hands the request to `on_resize`, which the host sets; refused without one.
    vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

    std::function<vst3::tresult(vst3::IPlugView*, const vst3::ViewRect&)> on_resize;

private:
    HostRunLoop* run_loop_;
};

// The host's own display connection and windows. Opening it installs this process's Xlib error handler,
// which notes what reaches it by connection and prints it.
class HostDisplay {
public:
    // None when there is no display to open.
    static std::unique_ptr<HostDisplay> open();
    HostDisplay(const HostDisplay&) = delete;
    HostDisplay& operator=(const HostDisplay&) = delete;
    ~HostDisplay();

    _XDisplay* display() const { return display_; }
    int fd() const;
    // Waits until the server has answered every request of this connection, then lists the X errors it
    // answered them with, each with its request, code and resource, as the process's Xlib error handler saw them.
    std::vector<std::string> errors();

    // A mapped top-level window of `width` x `height` with `title`, its close button reported by
    // close_requested().
    XWindow make_top_level(std::uint32_t width, std::uint32_t height, const std::string& title);
    void resize(XWindow window, std::uint32_t width, std::uint32_t height);
    // Maps or unmaps a window, as a host shows or hides its editor window.
    void set_mapped(XWindow window, bool mapped);
    void raise(XWindow window);
    void focus(XWindow window);
    void destroy(XWindow window);
    // Reads the host's own events; the size of a top-level the window manager or the user changed is
    // reported to `on_configure`.
    void pump(const std::function<void(XWindow, std::uint32_t, std::uint32_t)>& on_configure = {});
    bool close_requested() const { return close_requested_; }

    // The window's pixels as 0x00RRGGBB, rows top to bottom, and its size; empty (and 0 x 0) when the window
    // cannot be read: gone or not viewable.
    std::vector<std::uint32_t> read_pixels(XWindow window, std::uint32_t& width, std::uint32_t& height);
    // The window's size as the server has it; false when the server knows no such window.
    bool size_of(XWindow window, std::uint32_t& width, std::uint32_t& height);
    // The window as an RGB PNG for a person to look at.
    bool write_png(XWindow window, const std::filesystem::path& path);
    // The first child window of `parent`, 0 when there is none.
    XWindow first_child(XWindow parent);
    bool has_extension(const char* name);
    // The window's origin on its screen.
    std::pair<int, int> origin(XWindow window);
    // Input made with XTest: the pointer moved to a point of the screen, a button, a key by its keysym.
    void fake_motion(int x, int y);
    void fake_button(unsigned button, bool pressed);
    void fake_key(unsigned long keysym, bool pressed);
    // Waits until the server has handled every request of the host's connection.
    void sync();

private:
    explicit HostDisplay(_XDisplay* display) : display_(display) {}
    _XDisplay* display_;
    unsigned long delete_window_ = 0;
    bool close_requested_ = false;
};

}  // namespace veltrane::plugin::test_host
