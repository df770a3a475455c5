// Sample-rate conversion against libsoxr used as its users use it, at its very-high quality on one thread:
// the whole buffer in one soxr_oneshot, and streamed through soxr_process in chunks of 65536 frames. For 5
// minutes of stereo at 44.1 → 48 kHz and at 96 → 44.1 kHz it reports, in CPU time of the whole process
// (ours spreads over threads), libsoxr's time ÷ ours (1 means as cheap; the target is at least 0.95):
//   oneshot_cpu_ratio, chunked_cpu_ratio: libsoxr writing into an output allocated before the clock starts
//     and never touched, as a caller converting a new file has, and advised onto huge pages as our converter
//     advises its own new output: both sides fault in fresh 2 MiB pages as they first write them, neither
//     writes into pages an earlier run mapped. (Output in plain 4 KiB pages would cost the peer a fault every
//     4 KiB that ours does not pay.) libsoxr takes a whole buffer into a queue that grows a little at a time,
//     so the one-shot conversion of a long piece costs it far more than the chunked one;
//   chunked_same_settings_cpu_ratio: the same against the chunked stream set up exactly as ours (pass band
//     to 0.95 of the lower Nyquist frequency, precise clock), which leaves the glue alone: the two segment
//     streams and the output ours allocates;
//   *_reused_cpu_ratio: each of them writing into an output whose pages earlier runs mapped, which the
//     converter cannot have: it returns a new buffer every time;
//   chunked_wall_ratio: libsoxr's wall time ÷ ours, chunked into fresh output, which the threads make larger
//     than 1 on a machine with a core to spare.
// Ours frees its result, and every peer its fresh output, after the clock stops.
// resample_against_decoding: a person who opens a 10-minute stereo 96 kHz FLAC on a 44.1 kHz device waits
// for the decoding, then the conversion; decode_to_convert_wall_ratio is the decoding's wall time ÷ the
// conversion's (at least 1: converting takes no longer than decoding). The file, pink noise under a slow
// swell in 24 bits, is made by sox before the clock starts and removed after.
// And worst_stopband_db: over stepped sines from 20 Hz to 20 kHz converted from 44.1 to 48 kHz, the strongest
// component other than the tone, in dB relative to the tone.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/quiet_process.h"
#include "bench/thread_cpu_clock.h"
#include "core/audio/decode/decode_audio_source.h"
#include "core/resample/convert_sample_rate.h"
#include "core/resample/resample_settings.h"
#include "core/resample/tests/resample_measures.h"
#include "engine/tracks/track_loading.h"
#include "platform/memory/huge_pages.h"

namespace {

using veltrane::bench::process_cpu_seconds;

// Two unrelated tones per channel, so neither converter can take a shortcut.
std::vector<float> programme(uint32_t rate, std::size_t frames) {
    std::vector<float> out(2 * frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(n) / rate;
        out[2 * n] = static_cast<float>(0.4 * std::sin(441.0 * t) + 0.1 * std::sin(9973.0 * t));
        out[2 * n + 1] = static_cast<float>(0.4 * std::sin(660.0 * t) + 0.1 * std::sin(15013.0 * t));
    }
    return out;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Times {
    double cpu = 0.0;
    double wall = 0.0;
};

template <typename Work>
Times timed(Work&& work) {
    const double cpu = process_cpu_seconds(), wall = wall_seconds();
    work();
    return Times{process_cpu_seconds() - cpu, wall_seconds() - wall};
}

// The whole buffer in one call; the frames written, or 0 on failure.
std::size_t soxr_whole(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate,
                       std::span<float> out) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    std::size_t used = 0, done = 0;
    const soxr_error_t error = soxr_oneshot(source_rate, target_rate, 2, input.data(), input.size() / 2, &used,
                                            out.data(), out.size() / 2, &done, &io, &quality, &runtime);
    return error == nullptr ? done : 0;
}

// Fed 65536 frames at a time and drained at the end; the frames written, or 0 on failure.
std::size_t soxr_chunked(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate,
                         const soxr_quality_spec_t& quality, std::span<float> out) {
    constexpr std::size_t kChunk = 65536;
    const std::size_t frames = input.size() / 2, room = out.size() / 2;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(source_rate, target_rate, 2, &error, &io, &quality, &runtime);
    if (error != nullptr) return 0;
    std::size_t written = 0;
    for (std::size_t at = 0; error == nullptr && written < room;) {
        const bool last = at == frames;
        std::size_t used = 0, done = 0;
        error = soxr_process(soxr, last ? nullptr : input.data() + 2 * at, std::min(kChunk, frames - at), &used,
                             out.data() + 2 * written, room - written, &done);
        written += done;
        at += used;
        if (last && done == 0) break;
    }
    soxr_delete(soxr);
    return error == nullptr ? written : 0;
}

// One way of running libsoxr, writing into output room of one kind; returns the frames written or 0.
struct PeerRun {
    std::string counter;
    bool fresh_output = true;
    std::function<std::size_t(std::span<float>)> convert;
    Times total;
};

std::vector<PeerRun> peer_runs(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate) {
    const auto oneshot = [&input, source_rate, target_rate](std::span<float> out) {
        return soxr_whole(input, source_rate, target_rate, out);
    };
    const auto chunked = [&input, source_rate, target_rate](std::span<float> out) {
        return soxr_chunked(input, source_rate, target_rate, soxr_quality_spec(SOXR_VHQ, 0), out);
    };
    const auto same_settings = [&input, source_rate, target_rate](std::span<float> out) {
        return soxr_chunked(input, source_rate, target_rate, veltrane::resample_quality(), out);
    };
    std::vector<PeerRun> runs;
    for (const bool fresh : {true, false}) {
        const std::string kind = fresh ? "" : "_reused";
        runs.push_back({"oneshot" + kind, fresh, oneshot, {}});
        runs.push_back({"chunked" + kind, fresh, chunked, {}});
        runs.push_back({"chunked_same_settings" + kind, fresh, same_settings, {}});
    }
    return runs;
}

void resample_against_soxr(benchmark::State& state) {
    const auto source_rate = static_cast<uint32_t>(state.range(0));
    const auto target_rate = static_cast<uint32_t>(state.range(1));
    const std::vector<float> input = programme(source_rate, 300 * std::size_t{source_rate});
    const std::size_t output_frames = *veltrane::output_frame_count(input.size() / 2, source_rate, target_rate);
    const std::size_t peer_samples = 2 * (output_frames + 16);
    std::vector<float> reused_output(peer_samples);  // its pages are mapped from here on
    std::vector<PeerRun> peers = peer_runs(input, source_rate, target_rate);
    Times ours_total;
    for (auto _ : state) {
        std::optional<veltrane::Result<veltrane::ResampledAudio, veltrane::ResampleError>> converted;
        const Times ours = timed(
            [&] { converted.emplace(veltrane::convert_sample_rate({input, 2, source_rate, false}, target_rate)); });
        const bool ours_ok = *converted && (*converted)->samples.size() == 2 * output_frames;
        converted.reset();
        if (!ours_ok) {
            state.SkipWithError("our conversion failed");
            return;
        }
        ours_total.cpu += ours.cpu;
        ours_total.wall += ours.wall;
        state.SetIterationTime(ours.wall);
        for (PeerRun& peer : peers) {
            // Allocated, not touched: the kernel maps its pages, huge ones as for ours, as the peer first writes
            // them.
            const std::unique_ptr<float[]> fresh(peer.fresh_output ? new float[peer_samples] : nullptr);
            if (fresh) veltrane::advise_huge_pages(fresh.get(), peer_samples * sizeof(float));
            const std::span<float> out = peer.fresh_output ? std::span<float>(fresh.get(), peer_samples)
                                                           : std::span<float>(reused_output);
            std::size_t frames = 0;
            const Times times = timed([&] { frames = peer.convert(out); });
            benchmark::DoNotOptimize(out.data());
            if (frames == 0) {
                state.SkipWithError("a libsoxr conversion failed");
                return;
            }
            peer.total.cpu += times.cpu;
            peer.total.wall += times.wall;
        }
    }
    for (const PeerRun& peer : peers) {
        state.counters[peer.counter + "_cpu_ratio"] = peer.total.cpu / ours_total.cpu;
        if (peer.counter == "chunked") state.counters["chunked_wall_ratio"] = peer.total.wall / ours_total.wall;
    }
}

void resample_against_decoding(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "veltrane-bench-resample-96k.flac";
    if (!veltrane::bench::run_quietly({"sox", "-n", "-r", "96000", "-b", "24", "-c", "2", file.string(), "synth",
                                       "600", "pinknoise", "synth", "600", "sine", "amod", "0.3", "80", "vol",
                                       "0.5"})) {
        state.SkipWithError("sox could not make the file");
        return;
    }
    double decode_wall = 0.0, convert_wall = 0.0;
    for (auto _ : state) {
        std::optional<veltrane::Result<veltrane::AudioBuffer, veltrane::DecodeError>> decoded;
        const Times decoding = timed(
            [&] { decoded.emplace(veltrane::decode_audio_source(file.string(), veltrane::track_decode_limits())); });
        if (!*decoded) {
            state.SkipWithError("decoding failed");
            break;
        }
        std::optional<veltrane::Result<veltrane::AudioBuffer, veltrane::ResampleError>> converted;
        const Times converting = timed([&] { converted.emplace(veltrane::convert_sample_rate(**decoded, 44100)); });
        if (!*converted) {
            state.SkipWithError("converting failed");
            break;
        }
        decode_wall += decoding.wall;
        convert_wall += converting.wall;
        state.SetIterationTime(converting.wall);
    }
    std::filesystem::remove(file);
    state.counters["decode_to_convert_wall_ratio"] = decode_wall / convert_wall;
}

void resample_stopband(benchmark::State& state) {
    constexpr uint32_t kSourceRate = 44100;
    constexpr uint32_t kTargetRate = 48000;
    constexpr std::size_t kSegment = 65536;
    constexpr std::size_t kSourceFrames = kSegment + 16384;  // the segment lies clear of both ends
    double worst = -1000.0;
    for (auto _ : state) {
        for (double frequency = 20.0; frequency <= 20000.0; frequency *= std::pow(2.0, 1.0 / 12.0)) {
            const std::vector<float> tone = veltrane::test::sine(kSourceRate, frequency, kSourceFrames);
            auto converted = veltrane::convert_sample_rate({tone, 1, kSourceRate, false}, kTargetRate);
            if (!converted) {
                state.SkipWithError("a conversion failed");
                return;
            }
            const std::span<const float> middle(converted->samples.data() + 4096, kSegment);
            worst = std::max(worst, veltrane::test::worst_spur_db(middle, kTargetRate, frequency));
        }
    }
    state.counters["worst_stopband_db"] = worst;
}

BENCHMARK(resample_against_soxr)
    ->Args({44100, 48000})
    ->Args({96000, 44100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(resample_against_decoding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(resample_stopband)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
