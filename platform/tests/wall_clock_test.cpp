/*
 * Brackets one wall_clock_seconds call between two readings of the system clock in whole seconds.
 * The bounds are inclusive because all three values often fall within the same second.
 */
#include "platform/clock/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace veltrane {
namespace {

TEST(WallClock, WholeSecondsOfTheSystemClock) {
    const auto seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto before = static_cast<std::uint64_t>(seconds());
    const std::uint64_t now = wall_clock_seconds();
    const auto after = static_cast<std::uint64_t>(seconds());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace veltrane
