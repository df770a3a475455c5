/*
 * Keeps two records under one mutex: the smallest delay asked for, which take_delay resets, and a
 * wake flag, which only an immediate request sets and wait_for_request clears.
 */
#include "toolkit/repaint_signal.h"

#include <algorithm>

namespace veltrane::toolkit {

void RepaintSignal::request(RepaintDelay delay) {
    delay = std::max(delay, RepaintDelay::zero());
    std::shared_ptr<const std::function<void()>> callback;
    {
        std::lock_guard lock(mutex_);
        pending_delay_ = std::min(pending_delay_, delay);
        if (delay != RepaintDelay::zero()) return;
        wake_pending_ = true;
        // The copied pointer keeps the function alive if set_callback replaces it while it runs
        // outside the lock.
        callback = callback_;
    }
    woken_.notify_all();
    if (callback && *callback) (*callback)();
}

void RepaintSignal::set_callback(std::function<void()> callback) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(callback));
    std::lock_guard lock(mutex_);
    callback_ = std::move(shared);
}

RepaintDelay RepaintSignal::take_delay() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_delay_, kNoRepaint);
}

bool RepaintSignal::wait_for_request(std::chrono::nanoseconds timeout) {
    std::unique_lock lock(mutex_);
    // The flag rather than the notification ends the wait, so a spurious wakeup goes back to
    // waiting.
    const bool woken = woken_.wait_for(lock, timeout, [this] { return wake_pending_; });
    wake_pending_ = false;
    return woken;
}

}  // namespace veltrane::toolkit
