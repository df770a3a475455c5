// Decoding against the ffmpeg program, both on one thread, reported as ffmpeg's time ÷ ours (≥ 1 means ours is
// at least as fast):
//   decode_against_ffmpeg: our decoder in this process on a 5-minute stereo 44.1 kHz FLAC, made at start-up,
//     against ffmpeg decoding it to its null output (its time includes starting the process, a few ms);
//     speed_ratio.
//   decode_process_against_ffmpeg: whole processes on a 10-minute stereo 96 kHz 24-bit FLAC, as a person
//     opening a long mix waits for them: `veltrane_project_io --no-digest decode FILE` (the program's loading
//     of a track: decoding into a new 461 MB track and its checks) against `ffmpeg -threads 1 -i FILE -f f32le -`
//     writing the same floats to /dev/null, each pair in alternating order. ratio_median and ratio_min over
//     the pairs. Ours must fault in every page of the track, which ffmpeg streaming to /dev/null never holds:
//     on a virtual machine whose fresh memory is slow to fault in, that alone can cost more than the decoding.

#include <benchmark/benchmark.h>

#include <algorithm>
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

// A 10-minute stereo 96 kHz 24-bit FLAC of pink noise, made by sox once (it takes a while) and kept in the
// temporary folder for later runs.
const std::string& long_flac() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "veltrane-bench-decode-10min-96k.flac";
        if (!std::filesystem::exists(file)) {
            const auto partial = std::filesystem::path(file).concat(".partial.flac");
            if (!run_quietly({"sox", "-n", "-r", "96000", "-b", "24", "-c", "2", partial.string(), "synth", "600",
                              "pinknoise", "vol", "0.5"})) {
                std::abort();
            }
            std::filesystem::rename(partial, file);
        }
        return file.string();
    }();
    return path;
}

double process_seconds(const std::vector<std::string>& args) {
    const Clock::time_point start = Clock::now();
    if (!run_quietly(args)) return -1.0;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void decode_process_against_ffmpeg(benchmark::State& state) {
    const std::string& file = long_flac();
    const std::vector<std::string> ours = {VELTRANE_PROJECT_IO, "--no-digest", "decode", file};
    const std::vector<std::string> peer = {"ffmpeg", "-nostdin", "-threads", "1", "-i", file, "-f", "f32le", "-"};
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool peer_first = ratios.size() % 2 == 1;
        const double peer_before = peer_first ? process_seconds(peer) : 0.0;
        const double ours_seconds = process_seconds(ours);
        const double peer_seconds = peer_first ? peer_before : process_seconds(peer);
        if (ours_seconds <= 0.0 || peer_seconds <= 0.0) {
            state.SkipWithError("decoding failed");
            return;
        }
        state.SetIterationTime(ours_seconds);
        ratios.push_back(peer_seconds / ours_seconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

BENCHMARK(decode_process_against_ffmpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
