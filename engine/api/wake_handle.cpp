#include "engine/api/wake_handle.h"

#include <atomic>
#include <thread>

namespace veltrane {

// All flag operations are sequentially consistent: a waker that finds `busy` set has stored its request
// before the deliverer clears `busy`, so the deliverer's next look at `requested` sees it.
struct WakeHandle::State {
    std::atomic<bool> busy{false};       // held while the target is called or replaced
    std::atomic<bool> requested{false};  // a wake that no thread has delivered yet
    std::function<void()> target;        // the window's repaint request; empty while none is attached

    // Delivers outstanding wakes unless another thread is busy; that thread looks again after it is
    // done, so no wake is lost and no caller waits.
    void deliver() {
        while (requested.load()) {
            if (busy.exchange(true)) return;
            if (requested.exchange(false) && target) target();
            busy.store(false);
        }
    }

    // The window side waits for a delivery in flight; deliveries only post a request, so this is short.
    void replace_target(std::function<void()> next) {
        while (busy.exchange(true)) std::this_thread::yield();
        target.swap(next);
        busy.store(false);
        // `next` now holds the old target and is destroyed here, outside the busy section.
    }
};

WakeHandle::WakeHandle() : state_(std::make_shared<State>()) {}

void WakeHandle::operator()() const {
    state_->requested.store(true);
    state_->deliver();
}

void WakeHandle::attach(std::function<void()> request_repaint) const {
    state_->replace_target(std::move(request_repaint));
    state_->deliver();
}

void WakeHandle::detach() const { state_->replace_target(nullptr); }

}  // namespace veltrane
