#pragma once
// Repaint requests, which any thread may make. Immediate requests call the owner's callback and wake a
// thread waiting in wait_for_request; every request also shortens the delay that the frame reports, so
// the shell knows when the next frame is due.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace veltrane::toolkit {

using RepaintDelay = std::chrono::nanoseconds;
// "No repaint wanted": the largest duration, so that now + delay overflows and the deadline becomes none.
inline constexpr RepaintDelay kNoRepaint = RepaintDelay::max();

class RepaintSignal {
public:
    // Any thread. A delay of zero (or less) is an immediate request.
    void request(RepaintDelay delay);
    // The callback runs on the requesting thread, outside the signal's lock; it must return at once.
    void set_callback(std::function<void()> callback);
    // The smallest delay requested since the last call, or kNoRepaint; resets it.
    RepaintDelay take_delay();
    // Waits until an immediate request arrives or the timeout passes; true when a request arrived
    // (one that came before the call counts). Consumes the request.
    bool wait_for_request(std::chrono::nanoseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    RepaintDelay pending_delay_ = kNoRepaint;
    bool wake_pending_ = false;
    std::shared_ptr<const std::function<void()>> callback_;
};

}  // namespace veltrane::toolkit
