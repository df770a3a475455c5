#pragma once
// The wake handle: a shared callable that asks the user interface to run a frame soon. Workers hold
// copies and call it from any thread at any time; it returns at once and does nothing while no window is
// attached.

#include <functional>
#include <memory>

namespace veltrane {

class WakeHandle {
public:
    // A new handle with no window attached.
    WakeHandle();

    // Asks the attached window for a repaint. Never waits: when another thread is busy delivering a
    // wake (or attaching a window), that thread delivers this one too.
    void operator()() const;

    // The window side. `request_repaint` must itself return at once (it posts a repaint; it never runs
    // the frame). Attaching replaces an earlier target; detaching waits for a repaint request in flight
    // to finish, so the target is never called after detach returns.
    void attach(std::function<void()> request_repaint) const;
    void detach() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace veltrane
