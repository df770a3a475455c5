// Decoding against the ffmpeg program on the same 5-minute stereo 44.1 kHz FLAC, made at start-up. Both
// decode on one thread; ffmpeg writes to its null output. Reports speed_ratio (ffmpeg time ÷ ours; ≥ 1
// means ours is at least as fast). ffmpeg's time includes starting the process, a few milliseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/quiet_process.h"
#include "core/audio/decode/decode_audio_source.h"

namespace {

using Clock = std::chrono::steady_clock;
using veltrane::bench::run_quietly;

constexpr veltrane::DecodeLimits kTrackLimits{1ull << 30, 2, 3600, 72'000'000, 144'000'000, 8000, 384'000};

// A 5-minute stereo FLAC of pink noise under a slow sine, written once per run.
const std::string& programme_flac() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "veltrane-bench-decode.flac").string();
        const bool made = run_quietly({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                                       "anoisesrc=d=300:r=44100:c=pink:a=0.3:seed=11", "-af",
                                       "volume='0.6+0.4*sin(2*PI*0.5*t)':eval=frame", "-ac", "2", "-c:a", "flac",
                                       file});
        if (!made) std::abort();
        return file;
    }();
    return path;
}

void decode_against_ffmpeg(benchmark::State& state) {
    const std::string& file = programme_flac();
    double ours_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto decoded = veltrane::decode_audio_source(file, kTrackLimits);
        const Clock::time_point middle = Clock::now();
        const bool peer_ok = run_quietly({"ffmpeg", "-nostdin", "-threads", "1", "-i", file, "-f", "null", "-"});
        const Clock::time_point end = Clock::now();
        if (!decoded || !peer_ok) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(decoded->samples.data());
        const double ours_time = std::chrono::duration<double>(middle - start).count();
        ours_seconds += ours_time;
        peer_seconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ours_time);
    }
    state.counters["speed_ratio"] = peer_seconds / ours_seconds;
}

BENCHMARK(decode_against_ffmpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
