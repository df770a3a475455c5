#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/audio/wav/wav_writer.h"
#include "engine/api/engine_error.h"
#include "engine/api/reporter_write_progress.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

static_assert(kWavWritten == kSuccessCode);
static_assert(kWavCancelled == code_of(EngineError::Cancelled));
static_assert(kWavWriteFailed == code_of(EngineError::Write));

// A WAV export through the job's progress record: a window that counts wakes and a clock that moves
// 10 ms each time it is read.
class WavExportProgress : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-export-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        wake_.attach([counter = wakes_] { ++*counter; });
    }
    void TearDown() override { fs::remove_all(dir_); }

    MonotonicClock ticking_clock() {
        return [this] { return now_ += 10ms; };
    }

    fs::path dir_;
    std::shared_ptr<std::atomic<int>> wakes_ = std::make_shared<std::atomic<int>>(0);
    WakeHandle wake_;
    std::chrono::steady_clock::time_point now_{};
};

TEST_F(WavExportProgress, WakesAtMostEveryFortyMillisecondsAndEndsAtOne) {
    JobProgress record(wake_);
    ProgressReporter reporter(record, ticking_clock());  // reads the clock once: 10 ms
    ReporterWriteProgress progress(reporter);
    // 40,960 frames: reports at frames 0, 4,096 ... 36,864, the full count and the final 1.0, each 10 ms
    // after the last; 12 stores over 120 ms since the reporter started wake at 40, 80 and 120 ms.
    const AudioBuffer buffer{ChannelLayout::stereo(), std::vector<float>(2 * 40'960, 0.0f), 48000, false};
    EXPECT_EQ(write_wav_file(progress, (dir_ / "out.wav").string(), buffer, WavFormat::Pcm16), kSuccessCode);
    EXPECT_EQ(record.progress(), 1.0f);
    EXPECT_EQ(wakes_->load(), 3);
}

TEST_F(WavExportProgress, CancelFromTheUserInterfaceEndsWithCancelled) {
    JobProgress record(wake_);
    ProgressReporter reporter(record, ticking_clock());
    ReporterWriteProgress progress(reporter);
    record.request_cancel();
    const AudioBuffer buffer{ChannelLayout::stereo(), std::vector<float>(2 * 100, 0.0f), 48000, false};
    EXPECT_EQ(write_wav_file(progress, (dir_ / "out.wav").string(), buffer, WavFormat::Float32),
              code_of(EngineError::Cancelled));
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace veltrane
