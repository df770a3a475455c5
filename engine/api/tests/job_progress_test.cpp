/*
 * Checks how progress values reach a shared JobProgress record and when they ask the window to
 * repaint. A ProgressReporter limits its wakes by time, while a ProgressSink wakes when the whole
 * percent changes and answers false once a cancel is requested. The timed tests move a clock by
 * hand, so they need no sleeping; the last test runs a real worker thread against the record.
 */
#include "engine/api/job_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A record whose window counts repaint requests, and a clock the test moves by hand.
struct ProgressFixture : ::testing::Test {
    std::shared_ptr<std::atomic<int>> wakes = std::make_shared<std::atomic<int>>(0);
    WakeHandle wake;
    std::shared_ptr<JobProgress> record;
    Clock::time_point now{};

    ProgressFixture() {
        // The callback holds its own share of the counter, so the counter lives at least as long
        // as the callback.
        wake.attach([counter = wakes] { ++*counter; });
        record = make_job_progress(wake);
    }
    MonotonicClock fake_clock() {
        // Reads now at each call, so a reporter built earlier sees later advances; the fixture
        // must outlive that reporter.
        return [this] { return now; };
    }
};

TEST_F(ProgressFixture, ReporterWakesAtMostEveryFortyMilliseconds) {
    ProgressReporter reporter(*record, fake_clock());
    struct Step {
        Clock::duration advance;
        float x;
        int wakes_after;
    };
    // The stores fall at 0, 39, 40, 50, 79, 80, 580 and 581 ms, with wakes at 40, 80 and 580. The
    // value is expected in the record after every step, wake or not.
    const std::vector<Step> steps = {
        {0ms, 0.1f, 0},   // the timer starts with the reporter
        {39ms, 0.2f, 0},  // 39 ms since the start
        {1ms, 0.3f, 1},   // exactly 40 ms
        {10ms, 0.4f, 1},  // 10 ms since that wake
        {29ms, 0.5f, 1},  // 39 ms since that wake
        {1ms, 0.6f, 2},   // 40 ms again
        {500ms, 0.7f, 3}, // a long gap wakes once, not once per 40 ms missed
        {1ms, 0.8f, 3},
    };
    for (const Step& step : steps) {
        now += step.advance;
        store_progress(reporter, step.x);
        EXPECT_FLOAT_EQ(record->progress(), step.x);
        EXPECT_EQ(wakes->load(), step.wakes_after) << "after storing " << step.x;
    }
}

TEST_F(ProgressFixture, ReporterStoresOnlyFractionsAndSeesTheCancel) {
    ProgressReporter reporter(*record, fake_clock());
    store_progress(reporter, 1.5f);
    EXPECT_EQ(record->progress(), 1.0f);
    store_progress(reporter, std::numeric_limits<float>::quiet_NaN());
    // The record held 1.0 before, so 0 shows that a NaN is stored as 0 and not skipped.
    EXPECT_EQ(record->progress(), 0.0f);

    EXPECT_FALSE(reporter.cancel_requested());
    // The cancel flag is set on the record, and the reporter reads it from there.
    record->request_cancel();
    EXPECT_TRUE(reporter.cancel_requested());
    record->clear_cancel();
    EXPECT_FALSE(reporter.cancel_requested());
}

TEST_F(ProgressFixture, SinkClampsWhatItStores) {
    const ProgressSink sink = job_progress_sink(record);
    struct Case {
        float x;
        float stored;
    };
    for (const Case& c : std::vector<Case>{{1.7f, 1.0f},
                                           {-0.2f, 0.0f},
                                           {0.25f, 0.25f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f}}) {
        EXPECT_TRUE(sink(c.x));
        EXPECT_EQ(record->progress(), c.stored) << "called with " << c.x;
    }
}

TEST_F(ProgressFixture, SinkWakesOnWholePercentChangesOnly) {
    const ProgressSink sink = job_progress_sink(record);
    struct Step {
        float x;
        int wakes_after;
    };
    // The 0.509 step shows that the percent is cut off, not rounded: 50.9 counts as 50, whereas
    // rounding would give 51 again and no third wake.
    const std::vector<Step> steps = {
        {0.501f, 1},  // 0 % -> 50 %
        {0.504f, 1},  // still 50 %
        {0.51f, 2},   // 51 %
        {0.51f, 2},   // unchanged
        {0.509f, 3},  // back to 50 % is a change too
        {1.0f, 4},
        {1.3f, 4},    // clamped to 1.0: unchanged
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(sink(step.x));
        EXPECT_EQ(wakes->load(), step.wakes_after) << "after " << step.x;
    }
}

TEST_F(ProgressFixture, SinkAnswersFalseOnceCancelled) {
    const ProgressSink sink = job_progress_sink(record);
    EXPECT_TRUE(sink(0.1f));
    record->request_cancel();
    EXPECT_FALSE(sink(0.2f));
    EXPECT_FLOAT_EQ(record->progress(), 0.2f);  // the value is still stored
}

TEST_F(ProgressFixture, SubrangeMapsIntoItsParentAndPassesItsAnswerBack) {
    // The arguments are a start and a width, not an end: 0.5 maps to 0.4 + 0.5 * 0.3 = 0.55, and
    // 1.0 to 0.7.
    const ProgressSink child = progress_subrange(job_progress_sink(record), 0.4f, 0.3f);
    EXPECT_TRUE(child(0.5f));
    EXPECT_FLOAT_EQ(record->progress(), 0.55f);
    EXPECT_TRUE(child(1.0f));
    EXPECT_FLOAT_EQ(record->progress(), 0.7f);

    // Nested ranges compose: 0..0.4 of the bar, then its upper half.
    const ProgressSink grandchild = progress_subrange(progress_subrange(job_progress_sink(record), 0.0f, 0.4f), 0.5f, 0.5f);
    // The inner range turns 0.5 into 0.5 + 0.5 * 0.5 = 0.75, and the outer one turns that into
    // 0.75 * 0.4 = 0.3.
    EXPECT_TRUE(grandchild(0.5f));
    EXPECT_FLOAT_EQ(record->progress(), 0.3f);

    // Both chains end in the same record, so one cancel must come back through one level and
    // through two.
    record->request_cancel();
    EXPECT_FALSE(child(0.6f));
    EXPECT_FALSE(grandchild(0.6f));
}

TEST(JobProgressThreads, WorkerAndInterfaceShareTheRecord) {
    std::atomic<int> wakes{0};
    WakeHandle wake;
    wake.attach([&wakes] { ++wakes; });
    auto record = make_job_progress(wake);

    // The worker reports until the interface cancels; it must stop by itself.
    std::thread worker([sink = job_progress_sink(record)] {
        // Wrapping from 1 to 0 keeps the percent changing, so the worker goes on causing wakes
        // until the cancel arrives.
        float x = 0.0f;
        while (sink(x)) x = x >= 1.0f ? 0.0f : x + 0.001f;
    });
    while (wakes.load() < 10) std::this_thread::yield();
    record->request_cancel();
    // Returns only if the sink answered false, since the worker has no other way out of its loop.
    worker.join();
    // The last value depends on thread timing, so only its range is checked.
    const float last = record->progress();
    EXPECT_GE(last, 0.0f);
    EXPECT_LE(last, 1.0f);
    // The callback refers to the local counter, so it is detached before that goes out of scope.
    wake.detach();
}

}  // namespace
}  // namespace veltrane
