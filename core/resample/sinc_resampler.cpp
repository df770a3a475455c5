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

std::size_t round_up(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

// Source frames from the first instant of kKernelDotFrames output frames in a row to the last, at most.
std::size_t frames_spanned(std::uint32_t source_rate, std::uint32_t target_rate) {
    const std::uint64_t span = std::uint64_t{source_rate} * (kKernelDotFrames - 1);
    return static_cast<std::size_t>((span + target_rate - 1) / target_rate);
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
      instants_(target_rate / std::gcd(source_rate, target_rate)),
      table_(cutoff(source_rate, target_rate), sinc_kernel_shape(source_rate, target_rate)),
      kernel_margin_(round_up(frames_spanned(source_rate, target_rate), kKernelDotGroup)) {
    if (instants_ > kMostPrecomputedTaps / kernel_stride()) return;
    kernels_.resize(std::size_t{instants_} * kernel_stride());
    for (std::uint32_t k = 0; k < instants_; ++k) interpolate_at(k, &kernels_[k * kernel_stride() + kernel_margin_]);
}

void SincResampler::interpolate_at(std::uint32_t instant, float* kernel) const {
    const std::uint64_t position = std::uint64_t{instant} * table_.shape().phases;
    const std::size_t phase = static_cast<std::size_t>(position / instants_);
    const float mix = static_cast<float>(static_cast<double>(position % instants_) / instants_);
    interpolate_kernel(table_.row(phase), table_.row(phase + 1), mix, kernel);
}

const float* SincResampler::kernel_at(std::uint32_t instant, float* scratch) const {
    if (!kernels_.empty()) return kernels_.data() + std::size_t{instant} * kernel_stride() + kernel_margin_;
    interpolate_at(instant, scratch + kernel_margin_);
    return scratch + kernel_margin_;
}

void SincResampler::head_windows(std::span<const std::span<const float>> chunk, std::uint64_t whole,
                                 std::size_t length, float* head, const float** starts) const {
    const std::size_t silent = static_cast<std::size_t>(taps() / 2 - 1 - whole);
    for (std::size_t c = 0; c < channels_; ++c) {
        float* window = head + c * length;
        std::fill_n(window, silent, 0.0f);
        std::copy_n(chunk[c].data(), length - silent, window + silent);
        starts[c] = window;
    }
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
    // kKernelDotFrames frames in a row are worked out over one window that reaches the margin past the
    // first one's kernel.
    const std::size_t shared_window = taps + kernel_margin_;
    const std::uint64_t shared_window_end = std::uint64_t{chunk_frames_} + frames_before_instant;  // whole + window at most
    std::vector<float> scratch(kKernelDotFrames * kernel_stride());  // kernels with their zero margins
    // The first frames' windows, with silence before the chunk, per channel.
    std::vector<float> head(channels_ * shared_window);
    std::vector<const float*> starts(channels_);
    // The instant of frame j is whole + part ÷ instants_ source frames, stepped exactly.
    const std::uint32_t whole_step = source_rate_ / target_rate_;
    const std::uint32_t part_step = source_rate_ % target_rate_ / (target_rate_ / instants_);
    struct Instant {
        std::uint64_t whole = 0;
        std::uint32_t part = 0;
    };
    const auto after = [&](Instant at) {
        at.whole += whole_step;
        at.part += part_step;
        if (at.part >= instants_) {
            at.part -= instants_;
            ++at.whole;
        }
        return at;
    };
    Instant at;
    float* out = output.data();
    for (std::uint64_t j = 0; j < frames;) {
        const bool shared = frames - j >= kKernelDotFrames && at.whole + shared_window <= shared_window_end;
        if (at.whole >= frames_before_instant) {
            for (std::size_t c = 0; c < channels_; ++c) starts[c] = chunk[c].data() + (at.whole - frames_before_instant);
        } else {
            head_windows(chunk, at.whole, shared ? shared_window : taps, head.data(), starts.data());
        }
        if (!shared) {
            const float* kernel = kernel_at(at.part, scratch.data());
            for (std::size_t c = 0; c < channels_; c += kKernelDotMostChannels) {
                const std::size_t together = std::min(kKernelDotMostChannels, channels_ - c);
                kernel_dot(kernel, starts.data() + c, together, taps, out + c);
            }
            out += channels_;
            ++j;
            at = after(at);
            continue;
        }
        // Each frame's kernel starts as many source frames into the window as its instant is on.
        const float* kernels[kKernelDotFrames];
        std::size_t shifts[kKernelDotFrames];
        Instant instant = at;
        for (std::size_t f = 0; f < kKernelDotFrames; ++f, instant = after(instant)) {
            shifts[f] = static_cast<std::size_t>(instant.whole - at.whole);
            kernels[f] = kernel_at(instant.part, scratch.data() + f * kernel_stride()) - shifts[f];
        }
        if (channels_ <= kKernelDotMostChannels) {
            // The frames' channels one frame after another: the output's own order.
            kernel_dot_frames(kernels, shifts, starts.data(), channels_, shared_window, out);
        } else {
            for (std::size_t c = 0; c < channels_; c += kKernelDotMostChannels) {
                const std::size_t together = std::min(kKernelDotMostChannels, channels_ - c);
                float results[kKernelDotFrames * kKernelDotMostChannels];
                kernel_dot_frames(kernels, shifts, starts.data() + c, together, shared_window, results);
                for (std::size_t f = 0; f < kKernelDotFrames; ++f) {
                    std::copy_n(results + f * together, together, out + f * channels_ + c);
                }
            }
        }
        out += kKernelDotFrames * channels_;
        j += kKernelDotFrames;
        at = instant;
    }
    return {};
}

}  // namespace veltrane
