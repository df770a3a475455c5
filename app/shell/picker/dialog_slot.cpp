/*
 * Passes one outcome from a backend's thread to the UI thread under a mutex; wakers are copied
 * under the lock and called after it.
 */
#include "app/shell/picker/dialog_backend.h"

namespace veltrane {

DialogSlot::DialogSlot(std::function<void()> waker) : waker_(std::move(waker)) {}

void DialogSlot::finish(DialogOutcome outcome) {
    std::function<void()> waker;
    {
        const std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        outcome_ = std::move(outcome);
        waker = waker_;
    }
    // Outside the lock: the wake handle may take its own.
    if (waker) waker();
}

void DialogSlot::wake() {
    std::function<void()> waker;
    {
        const std::lock_guard lock(mutex_);
        waker = waker_;
    }
    if (waker) waker();
}

std::optional<DialogOutcome> DialogSlot::take() {
    const std::lock_guard lock(mutex_);
    // `finished_` stays true, so a taken outcome cannot be followed by another.
    return std::exchange(outcome_, std::nullopt);
}

void DialogSlot::abandon() {
    // Declared before the lock, so the waker is destroyed after the mutex is released.
    std::function<void()> released;
    const std::lock_guard lock(mutex_);
    finished_ = true;
    outcome_.reset();
    released = std::exchange(waker_, nullptr);
}

}  // namespace veltrane
