// When a frame that only shows new analysis may start: at once while frames are cheap, on every second
// display tick once a frame costs more than a quarter of one.

#include <gtest/gtest.h>

#include "toolkit/shell/analysis_pacing.h"

namespace veltrane::toolkit::shell {
namespace {

using std::chrono::microseconds;

TEST(AnalysisPacing, SkipsEveryOtherTickOnlyWhileFramesAreCostly) {
    struct Case {
        const char* name;
        microseconds cost;
        microseconds wait;  // after the last frame's start
    };
    const Case cases[] = {
        {"a cheap frame", microseconds(1'000), microseconds(0)},
        {"a quarter of the tick exactly", microseconds(4'166), microseconds(0)},
        {"just over a quarter", microseconds(4'200), microseconds(33'333)},
        {"a frame longer than the tick", microseconds(40'000), microseconds(33'333)},
    };
    const PacingClock::time_point last{std::chrono::seconds(100)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double waited = std::chrono::duration<double, std::micro>(analysis_frame_due(last, c.cost) - last).count();
        EXPECT_NEAR(waited, double(c.wait.count()), 1.0);
    }
}

}  // namespace
}  // namespace veltrane::toolkit::shell
