#include "core/resample/sinc_resampler.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "core/resample/kernel_dot.h"

namespace veltrane {
namespace {

// Four floats processed as one; lane-wise arithmetic gives the same bits on every build.
using Lanes = float __attribute__((vector_size(16)));
constexpr std::size_t kLanes = 4;

// Precomputed kernels are kept up to this many floats (16 MiB); beyond it each one is interpolated when
// it is needed, with the same result.
constexpr std::size_t kMostPrecomputedTaps = std::size_t{1} << 22;

Lanes load_lanes(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store_lanes(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The taps for a phase `mix` of the way from row `low` to row `high`.
void interpolate_kernel(std::span<const float> low, std::span<const float> high, float mix, float* kernel) {
    const Lanes m = Lanes{} + mix;
    for (std::size_t i = 0; i < low.size(); i += kLanes) {
        const Lanes a = load_lanes(low.data() + i);
        store_lanes(kernel + i, a + m * (load_lanes(high.data() + i) - a));
    }
}

double cutoff(std::uint32_t source_rate, std::uint32_t target_rate) {
    return 0.5 * kSincCutoff * std::min(1.0, static_cast<double>(target_rate) / source_rate);
}

}  // namespace

Result<SincResampler, std::string> SincResampler::create(std::uint32_t source_rate, std::uint32_t target_rate,
                                                         std::size_t chunk_frames, std::size_t channels) {
    if (source_rate == 0 || target_rate == 0) return fail(std::string("resampler needs non-zero rates"));
    if (channels == 0) return fail(std::string("resampler needs at least one channel"));
    if (chunk_frames == 0) return fail(std::string("resampler needs a chunk of at least one frame"));
    // Frame j is produced when its kernel ends inside the chunk: floor(j × source ÷ target) + taps/2 ≤
    // chunk_frames − 1, which holds for j < ⌈(chunk_frames − taps/2) × target ÷ source⌉.
    const std::size_t half = sinc_kernel_shape(source_rate, target_rate).taps / 2;
    std::uint64_t output_frames = 0;
    if (chunk_frames > half) {
        const unsigned __int128 span = chunk_frames - half;
        const unsigned __int128 count = (span * target_rate + source_rate - 1) / source_rate;
        if (count > std::numeric_limits<std::uint64_t>::max()) {
            return fail(std::string("resampler output frame count does not fit 64 bits"));
        }
        output_frames = static_cast<std::uint64_t>(count);
    }
    return SincResampler(source_rate, target_rate, chunk_frames, channels, output_frames);
}

SincResampler::SincResampler(std::uint32_t source_rate, std::uint32_t target_rate, std::size_t chunk_frames,
                             std::size_t channels, std::uint64_t output_frames)
    : source_rate_(source_rate),
      target_rate_(target_rate),
      chunk_frames_(chunk_frames),
      channels_(channels),
      output_frames_(output_frames),
      instant_step_(std::gcd(source_rate, target_rate)),
      table_(cutoff(source_rate, target_rate), sinc_kernel_shape(source_rate, target_rate)) {
    const std::size_t instants = target_rate / instant_step_;
    if (instants > kMostPrecomputedTaps / taps()) return;
    kernels_.resize(instants * taps());
    for (std::size_t k = 0; k < instants; ++k) interpolate_at(std::uint64_t{k} * instant_step_, &kernels_[k * taps()]);
}

void SincResampler::interpolate_at(std::uint64_t part, float* kernel) const {
    const std::uint64_t position = part * table_.shape().phases;
    const std::size_t phase = static_cast<std::size_t>(position / target_rate_);
    const float mix = static_cast<float>(static_cast<double>(position % target_rate_) / target_rate_);
    interpolate_kernel(table_.row(phase), table_.row(phase + 1), mix, kernel);
}

const float* SincResampler::kernel_at(std::uint64_t part, float* scratch) const {
    if (!kernels_.empty()) return kernels_.data() + part / instant_step_ * taps();
    interpolate_at(part, scratch);
    return scratch;
}

Result<void, std::string> SincResampler::process(std::span<const std::span<const float>> chunk,
                                                 std::span<float> output, std::uint64_t frames) const {
    if (chunk.size() != channels_) {
        return fail("resampler expects " + std::to_string(channels_) + " channels, got " +
                    std::to_string(chunk.size()));
    }
    for (std::size_t c = 0; c < channels_; ++c) {
        if (chunk[c].size() != chunk_frames_) {
            return fail("resampler chunk has " + std::to_string(chunk[c].size()) + " frames in channel " +
                        std::to_string(c) + ", expected " + std::to_string(chunk_frames_));
        }
    }
    if (frames > output_frames_) {
        return fail("resampler yields " + std::to_string(output_frames_) + " frames, " + std::to_string(frames) +
                    " were asked for");
    }
    if (output.size() / channels_ != frames || output.size() % channels_ != 0) {
        return fail("resampler output holds " + std::to_string(output.size()) + " samples, not " +
                    std::to_string(frames) + " frames of " + std::to_string(channels_) + " channels");
    }

    const std::size_t taps = this->taps();
    const std::size_t frames_before_instant = taps / 2 - 1;
    std::vector<float> scratch(taps);
    // The first frames' taps, with silence before the chunk, per channel.
    std::vector<float> head(channels_ * taps);
    std::vector<const float*> starts(channels_);
    // The instant of frame j is whole + part ÷ target source frames, stepped exactly.
    const std::uint32_t whole_step = source_rate_ / target_rate_;
    const std::uint32_t part_step = source_rate_ % target_rate_;
    std::uint64_t whole = 0;
    std::uint64_t part = 0;
    float* out = output.data();
    for (std::uint64_t j = 0; j < frames; ++j) {
        const float* kernel = kernel_at(part, scratch.data());
        for (std::size_t c = 0; c < channels_; ++c) {
            if (whole >= frames_before_instant) {
                starts[c] = chunk[c].data() + (whole - frames_before_instant);
                continue;
            }
            const std::size_t silent = static_cast<std::size_t>(frames_before_instant - whole);
            float* taps_of_channel = head.data() + c * taps;
            std::fill_n(taps_of_channel, silent, 0.0f);
            std::copy_n(chunk[c].data(), taps - silent, taps_of_channel + silent);
            starts[c] = taps_of_channel;
        }
        for (std::size_t c = 0; c < channels_; c += kKernelDotMostChannels) {
            const std::size_t together = std::min(kKernelDotMostChannels, channels_ - c);
            kernel_dot(kernel, starts.data() + c, together, taps, out + c);
        }
        out += channels_;

        whole += whole_step;
        part += part_step;
        if (part >= target_rate_) {
            part -= target_rate_;
            ++whole;
        }
    }
    return {};
}

}  // namespace veltrane
