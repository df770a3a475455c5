#include "core/resample/sinc_resampler.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace veltrane {
namespace {

// Four floats processed as one. The sums below keep a fixed order, so every build gives the same bits.
using Lanes = float __attribute__((vector_size(16)));
constexpr std::size_t kLanes = 4;

Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The taps for a phase `mix` of the way from row `low` to row `high`.
void interpolate_kernel(std::span<const float, kSincTaps> low, std::span<const float, kSincTaps> high, float mix,
                        float* kernel) {
    const Lanes m = Lanes{} + mix;
    for (std::size_t i = 0; i < kSincTaps; i += kLanes) {
        const Lanes a = load(low.data() + i);
        store(kernel + i, a + m * (load(high.data() + i) - a));
    }
}

// Sum of kernel[i] × samples[i] over the 256 taps.
float apply_kernel(const float* kernel, const float* samples) {
    constexpr std::size_t kAccumulators = 4;  // independent sums keep the adder busy
    Lanes sums[kAccumulators] = {};
    for (std::size_t i = 0; i < kSincTaps; i += kLanes * kAccumulators) {
        for (std::size_t a = 0; a < kAccumulators; ++a) {
            sums[a] += load(kernel + i + kLanes * a) * load(samples + i + kLanes * a);
        }
    }
    const Lanes total = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    return (total[0] + total[1]) + (total[2] + total[3]);
}

constexpr std::size_t kFramesBeforeInstant = kSincTaps / 2 - 1;  // 127: taps before the instant's frame

}  // namespace

Result<SincResampler, std::string> SincResampler::create(std::uint32_t source_rate, std::uint32_t target_rate,
                                                         std::size_t chunk_frames, std::size_t channels) {
    if (source_rate == 0 || target_rate == 0) return fail(std::string("resampler needs non-zero rates"));
    if (channels == 0) return fail(std::string("resampler needs at least one channel"));
    if (chunk_frames == 0) return fail(std::string("resampler needs a chunk of at least one frame"));
    // Frame j is produced when its kernel ends inside the chunk: floor(j × source ÷ target) + 128 ≤
    // chunk_frames − 1, which holds for j < ⌈(chunk_frames − 128) × target ÷ source⌉.
    std::uint64_t output_frames = 0;
    if (chunk_frames > kSincTaps / 2) {
        const unsigned __int128 span = chunk_frames - kSincTaps / 2;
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
      table_(0.5 * kSincCutoff * std::min(1.0, static_cast<double>(target_rate) / source_rate)) {}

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

    // The instant of frame j is whole + part ÷ target source frames, stepped exactly.
    const std::uint32_t whole_step = source_rate_ / target_rate_;
    const std::uint32_t part_step = source_rate_ % target_rate_;
    std::uint64_t whole = 0;
    std::uint64_t part = 0;
    alignas(16) float kernel[kSincTaps];
    alignas(16) float head[kSincTaps];  // the first frames' taps, with silence before the chunk
    float* out = output.data();
    for (std::uint64_t j = 0; j < frames; ++j) {
        const std::uint64_t position = part * kSincOversampling;
        const std::size_t phase = static_cast<std::size_t>(position / target_rate_);
        const float mix = static_cast<float>(static_cast<double>(position % target_rate_) / target_rate_);
        interpolate_kernel(table_.row(phase), table_.row(phase + 1), mix, kernel);

        if (whole >= kFramesBeforeInstant) {
            const std::size_t first = static_cast<std::size_t>(whole - kFramesBeforeInstant);
            for (std::size_t c = 0; c < channels_; ++c) *out++ = apply_kernel(kernel, chunk[c].data() + first);
        } else {
            const std::size_t silent = static_cast<std::size_t>(kFramesBeforeInstant - whole);
            for (std::size_t c = 0; c < channels_; ++c) {
                std::fill(head, head + silent, 0.0f);
                std::copy_n(chunk[c].data(), kSincTaps - silent, head + silent);
                *out++ = apply_kernel(kernel, head);
            }
        }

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
