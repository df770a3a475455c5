#include "engine/api/wake_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

TEST(WakeHandle, DoesNothingWithoutAWindow) {
    int repaints = 0;
    WakeHandle wake;
    wake();  // no window yet: nothing to do, and nothing is kept for later
    wake.attach([&repaints] { ++repaints; });
    EXPECT_EQ(repaints, 0);

    wake();
    EXPECT_EQ(repaints, 1);
    const WakeHandle copy = wake;  // copies share the window
    copy();
    EXPECT_EQ(repaints, 2);

    wake.detach();
    copy();
    EXPECT_EQ(repaints, 2);
}

TEST(WakeHandle, AWakeDuringAnotherDeliveryIsNotLost) {
    // The repaint request of the first wake wakes again from inside; the inner call must return at once
    // (the outer caller is busy delivering) and the outer caller then delivers it.
    WakeHandle wake;
    int repaints = 0;
    wake.attach([&] {
        if (++repaints == 1) wake();
    });
    wake();
    EXPECT_EQ(repaints, 2);
}

TEST(WakeHandle, ManyThreadsWakeWhileTheWindowComesAndGoes) {
    WakeHandle wake;
    std::atomic<int> repaints{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> wakers;
    for (int i = 0; i < 2; ++i) {
        wakers.emplace_back([&] {
            while (!stop.load()) wake();
        });
    }
    for (int round = 0; round < 200; ++round) {
        wake.attach([&repaints] { ++repaints; });
        std::this_thread::yield();
        wake.detach();
    }
    // After detach returns the old target is never called again.
    const int after_detach = repaints.load();
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    EXPECT_EQ(repaints.load(), after_detach);
    stop.store(true);
    for (std::thread& t : wakers) t.join();
}

}  // namespace
}  // namespace veltrane
