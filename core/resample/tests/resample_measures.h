#pragma once
// Signals and measurements shared by the resampling tests and benchmark: sines, the level and phase of a
// known tone, the worst spurious component beside it, and libsoxr's high-quality conversion as the
// independent reference.

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "core/fft/prepared_fft.h"

namespace veltrane::test {

// amplitude × sin(2π f n / rate), n = 0 .. frames − 1, the same in every channel, interleaved.
inline std::vector<float> sine(uint32_t rate, double frequency, std::size_t frames, std::size_t channels = 1,
                               double amplitude = 0.5) {
    std::vector<float> out(frames * channels);
    for (std::size_t n = 0; n < frames; ++n) {
        const double phase = 2.0 * std::numbers::pi * std::fmod(frequency * static_cast<double>(n), rate) / rate;
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(n * channels), channels,
                    static_cast<float>(amplitude * std::sin(phase)));
    }
    return out;
}

// The least-squares fit s·sin(2π f n / rate) + c·cos(2π f n / rate) over frames [first, first + count) of
// one channel of interleaved audio. A tone that kept its frequency, level and timing fits with s at its
// amplitude and c near 0.
struct ToneFit {
    double sine = 0.0;
    double cosine = 0.0;
    double level_db(double reference) const { return 20.0 * std::log10(std::hypot(sine, cosine) / reference); }
};

inline ToneFit fit_tone(std::span<const float> interleaved, std::size_t channels, std::size_t channel,
                        uint32_t rate, double frequency, std::size_t first, std::size_t count) {
    double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
    for (std::size_t n = first; n < first + count; ++n) {
        const double phase = 2.0 * std::numbers::pi * std::fmod(frequency * static_cast<double>(n), rate) / rate;
        const double s = std::sin(phase), c = std::cos(phase), y = interleaved[n * channels + channel];
        ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
    }
    const double determinant = ss * cc - sc * sc;
    return ToneFit{(ys * cc - yc * sc) / determinant, (yc * ss - ys * sc) / determinant};
}

// Power per bin (0 .. n/2) of a mono segment under a Kaiser window (β = 16, sidelobes near −150 dB),
// transformed at its length, which must be a power of two. Scaled so that a sine of amplitude A centred
// on a bin reads A² there.
inline std::vector<double> windowed_power(std::span<const float> segment) {
    const std::size_t n = segment.size();
    constexpr double kBeta = 16.0;
    std::vector<float> re(n), im(n, 0.0f);
    double window_sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2.0 * static_cast<double>(i) / static_cast<double>(n - 1) - 1.0;
        const double window = std::cyl_bessel_i(0.0, kBeta * std::sqrt(std::max(0.0, 1.0 - x * x))) /
                              std::cyl_bessel_i(0.0, kBeta);
        window_sum += window;
        re[i] = static_cast<float>(segment[i] * window);
    }
    run_prepared_fft(prepare_fft(n), re, im);
    std::vector<double> power(n / 2 + 1);
    const double scale = 2.0 / window_sum;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        power[k] = (static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k]) * scale * scale;
    }
    return power;
}

// The strongest component of a mono segment other than the tone at `frequency`, in dB relative to the
// tone; bins within 16 of the tone belong to it.
inline double worst_spur_db(std::span<const float> segment, uint32_t rate, double frequency) {
    const std::vector<double> power = windowed_power(segment);
    const double tone_bin = frequency * static_cast<double>(segment.size()) / rate;
    double tone = 0.0, spur = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        if (std::fabs(static_cast<double>(k) - tone_bin) <= 16.0) {
            tone = std::max(tone, power[k]);
        } else {
            spur = std::max(spur, power[k]);
        }
    }
    return 10.0 * std::log10(std::max(spur, 1e-30) / tone);
}

// The strongest component of a mono segment in dB relative to a sine of the given amplitude.
inline double strongest_component_db(std::span<const float> segment, double amplitude) {
    const std::vector<double> power = windowed_power(segment);
    const double strongest = *std::max_element(power.begin(), power.end());
    return 10.0 * std::log10(std::max(strongest, 1e-30) / (amplitude * amplitude));
}

// Seeded noise of `frames` frames (a power of two) whose spectrum is flat between `low` and `high` Hz
// and empty elsewhere, with an RMS of `rms`: random phases on the bins of the band, transformed back.
inline std::vector<float> band_noise(uint32_t rate, double low, double high, std::size_t frames, double rms,
                                     uint32_t seed = 7) {
    std::vector<float> re(frames, 0.0f), im(frames, 0.0f);
    uint64_t state = seed;
    const auto next_phase = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return 2.0 * std::numbers::pi * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (std::size_t k = 1; k < frames / 2; ++k) {
        const double f = static_cast<double>(k) * rate / static_cast<double>(frames);
        if (f < low || f > high) continue;
        const double phase = next_phase();
        re[k] = static_cast<float>(std::cos(phase));
        im[k] = static_cast<float>(-std::sin(phase));  // conjugated: the forward transform runs it backwards
    }
    run_prepared_fft(prepare_fft(frames), re, im);
    double power = 0.0;
    for (const float v : re) power += static_cast<double>(v) * v;
    const double scale = rms / std::sqrt(power / static_cast<double>(frames));
    std::vector<float> out(frames);
    for (std::size_t n = 0; n < frames; ++n) out[n] = static_cast<float>(re[n] * scale);
    return out;
}

// libsoxr's high-quality conversion of interleaved floats, to the same rounded frame count as ours.
inline std::vector<float> soxr_hq(std::span<const float> interleaved, std::size_t channels, uint32_t source_rate,
                                  uint32_t target_rate) {
    const std::size_t frames = interleaved.size() / channels;
    const std::size_t out_frames =
        static_cast<std::size_t>((uint64_t{frames} * target_rate + source_rate / 2) / source_rate);
    std::vector<float> out(out_frames * channels);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t done = 0;
    const soxr_error_t error = soxr_oneshot(source_rate, target_rate, static_cast<unsigned>(channels),
                                            interleaved.data(), frames, nullptr, out.data(), out_frames, &done, &io,
                                            &quality, nullptr);
    if (error != nullptr) return {};
    out.resize(done * channels);
    return out;
}

}  // namespace veltrane::test
