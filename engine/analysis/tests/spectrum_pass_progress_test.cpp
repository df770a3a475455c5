#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "engine/analysis/track_analysis.h"

namespace veltrane {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint64_t kProgressFrames = 20000;  // progress points at frames 0, 8,192 and 16,384, then the end

// A job record whose window notes the progress at every wake and may act on it, and a clock that moves
// by a fixed step each time it is read.
class PassProgressTest : public ::testing::Test {
protected:
    PassProgressTest() {
        wake_.attach([this] {
            seen.push_back(record->progress());
            if (on_wake) on_wake(seen.size());
        });
        record = make_job_progress(wake_);
        std::mt19937 random(2);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        std::vector<float> samples(2 * kProgressFrames);
        for (float& s : samples) s = uniform(random);
        track = track_from_interleaved(48000, std::move(samples)).value();
    }

    Result<TrackAnalysis, EngineError> run(PassProgressMapping mapping, Clock::duration clock_step = 40ms) {
        ProgressReporter reporter(*record, [this, clock_step] { return now += clock_step; });
        return run_spectrum_pass(*track, reporter, mapping);
    }

    // The job progress for pass progress x, as the pass stores it.
    static float mapped(PassProgressMapping mapping, double x) {
        return static_cast<float>(mapping.offset + mapping.scale * x);
    }

    std::shared_ptr<JobProgress> record;
    SharedTrack track;
    std::vector<float> seen;
    std::function<void(size_t wakes)> on_wake;

private:
    WakeHandle wake_;
    Clock::time_point now{};
};

TEST_F(PassProgressTest, StoresProgressAtFrameZeroEvery8192FramesAndAtTheEnd) {
    struct Case {
        const char* job;
        PassProgressMapping mapping;
        float first, last;
    };
    const Case cases[] = {
        {"source", kSourcePassProgress, 0.2f, 1.0f},
        {"project source with a reference", project_source_pass_progress(true), 0.4f, 0.7f},
        {"project source without a reference", project_source_pass_progress(false), 0.4f, 1.0f},
        {"project reference", kProjectReferencePassProgress, 0.7f, 1.0f},
        {"reference", kReferencePassProgress, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        seen.clear();
        ASSERT_TRUE(run(c.mapping).ok());
        const double n = static_cast<double>(kProgressFrames);
        EXPECT_EQ(seen, (std::vector<float>{mapped(c.mapping, 0.0), mapped(c.mapping, 8192 / n),
                                            mapped(c.mapping, 16384 / n), mapped(c.mapping, 1.0)}));
        EXPECT_FLOAT_EQ(seen.front(), c.first);
        EXPECT_FLOAT_EQ(seen.back(), c.last);
    }
}

TEST_F(PassProgressTest, WakesTheWindowAtMostEveryFortyMilliseconds) {
    // The clock moves 10 ms per read, starting with the reporter: only the fourth store is 40 ms on.
    ASSERT_TRUE(run(kReferencePassProgress, 10ms).ok());
    EXPECT_EQ(seen, std::vector<float>{1.0f});
}

TEST_F(PassProgressTest, ACancelSeenAtAProgressPointEndsThePassWithoutAResult) {
    for (const size_t cancel_at_wake : {size_t{1}, size_t{2}, size_t{4}}) {
        SCOPED_TRACE(cancel_at_wake);
        seen.clear();
        record->clear_cancel();
        on_wake = [&](size_t wakes) {
            if (wakes == cancel_at_wake) record->request_cancel();
        };
        const Result<TrackAnalysis, EngineError> result = run(kSourcePassProgress);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), EngineError::Cancelled);
        EXPECT_EQ(seen.size(), cancel_at_wake);  // nothing stored after the cancelled point
        EXPECT_EQ(record->progress(), seen.back());
    }
}

}  // namespace
}  // namespace veltrane
