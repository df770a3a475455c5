#pragma once
// A lock around a value that carries a broken mark: a holder whose scope an exception unwinds (a failed
// internal check caught by the per-call guard) marks the lock broken, and from then on nobody gets at the
// value, which may be half-changed. Users that find the lock broken give up as their operation says. A host
// object's exception is seen through the count call_host keeps, as our runtime does not count it.

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "plugin/host_call.h"

namespace veltrane::plugin {

template <typename T>
class BreakableLock {
public:
    // Holds the lock for its scope, or holds nothing (the lock was broken, or busy for try_lock).
    class Guard {
    public:
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() {
            if (owner_ == nullptr) return;
            if (std::uncaught_exceptions() > exceptions_at_entry_ || host_call_failures != host_failures_at_entry_) {
                owner_->broken_.store(true, std::memory_order_release);
            }
            owner_->mutex_.unlock();
        }

        explicit operator bool() const noexcept { return owner_ != nullptr; }
        T& operator*() const noexcept { return owner_->value_; }
        T* operator->() const noexcept { return &owner_->value_; }

    private:
        friend BreakableLock;
        explicit Guard(BreakableLock* owner) noexcept
            : owner_(owner),
              exceptions_at_entry_(std::uncaught_exceptions()),
              host_failures_at_entry_(host_call_failures) {}

        BreakableLock* owner_;
        int exceptions_at_entry_;
        std::uint64_t host_failures_at_entry_;
    };

    template <typename... Args>
    explicit BreakableLock(Args&&... args) : value_(std::forward<Args>(args)...) {}
    BreakableLock(const BreakableLock&) = delete;
    BreakableLock& operator=(const BreakableLock&) = delete;

    // Waits for the lock. The guard is empty when the lock is broken.
    Guard lock() {
        mutex_.lock();
        if (broken()) {
            mutex_.unlock();
            return Guard(nullptr);
        }
        return Guard(this);
    }

    // Never waits: the guard is empty when another holder has the lock or it is broken. The audio thread's
    // only way in.
    Guard try_lock() noexcept {
        if (!mutex_.try_lock()) return Guard(nullptr);
        if (broken()) {
            mutex_.unlock();
            return Guard(nullptr);
        }
        return Guard(this);
    }

    bool broken() const noexcept { return broken_.load(std::memory_order_acquire); }

private:
    std::mutex mutex_;
    std::atomic<bool> broken_{false};
    T value_;
};

}  // namespace veltrane::plugin
