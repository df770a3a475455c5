/*
 * Renders a groove of eight bars as a sum of voices in one interleaved stereo buffer, then scales
 * it to a fixed peak and wraps it in a track. Each add_ function places one instrument for one
 * bar: it turns steps into a start frame and hands Mix::add a function that gives the sample at
 * time t. The voices share one noise generator and add up in float, so the order of bars,
 * instruments and voices is part of the result. Bars 4 to 7 are fuller and louder than bars 0 to
 * 3.
 */
#include "engine/tracks/demo_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/check.h"

namespace veltrane {
namespace {

constexpr double kRate = kDemoClipRate;
// A bar is 16 steps, so eight bars last 128 * 0.14423077 * 48000, about 886153.85 frames, which
// rounds to kDemoClipFrames.
constexpr float kStepSeconds = 0.14423077f;  // a sixteenth note at 104 beats per minute
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frame of a time given in steps (single precision, halves away from zero).
std::size_t frame_of_step(float steps) { return static_cast<std::size_t>(std::lround(steps * kStepSeconds * 48000.0f)); }

double midi_frequency(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

struct PanGains {
    double left;
    double right;
};
// Keeps left² + right² at 2, so moving a voice sideways does not change its power; pan 0.53 gives
// about 0.69 and 1.24. Outside -1 to 1 one of the roots would be NaN.
PanGains pan_gains(double pan) { return {std::sqrt(1.0 - pan), std::sqrt(1.0 + pan)}; }

// 32-bit xorshift; it advances once for every frame of every voice, so the voice order fixes the noise.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int32_t>(state_) * 0x1p-31;
    }

private:
    // The seed must not be 0: xorshift maps 0 to 0, and the noise would stay silent.
    uint32_t state_ = 36901;
};

// sin(ω·t) for t = 0, 1/rate, 2/rate, …, by rotating a unit vector one frame at a time: exact to far
// below a float's resolution over any voice's length, without a sine call per frame.
class Sine {
public:
    explicit Sine(double w) : step_cos_(std::cos(w / kRate)), step_sin_(std::sin(w / kRate)) {}
    double next() {
        const double value = sin_;
        // The new cosine waits in c because the sine on the next line still needs the old one.
        // Since no time is passed in, next() has to run exactly once per frame to keep step with
        // t.
        const double c = cos_ * step_cos_ - sin_ * step_sin_;
        sin_ = sin_ * step_cos_ + cos_ * step_sin_;
        cos_ = c;
        return value;
    }

private:
    double step_cos_, step_sin_;
    double cos_ = 1.0, sin_ = 0.0;
};

// e^(−k·t) for t = 0, 1/rate, 2/rate, …
class Decay {
public:
    explicit Decay(double k) : factor_(std::exp(-k / kRate)) {}
    double next() {
        const double value = value_;
        value_ *= factor_;
        return value;
    }

private:
    double factor_;
    double value_ = 1.0;
};

// Adds voices into one interleaved buffer; a voice running past the end continues at the start.
class Mix {
public:
    Mix() : samples_(kDemoClipFrames * 2, 0.0f) {}

    // Renders `frames` frames starting at `start`: `value(t, noise)` gives the voice's sample at t seconds,
    // which is declicked (0.83 ms fade-in, 12.5 ms fade-out over `seconds`) and added with the two gains.
    template <typename Voice>
    void add(std::size_t start, std::size_t frames, double seconds, PanGains gains, Voice&& value) {
        for (std::size_t k = 0; k < frames; ++k) {
            const double t = k / kRate;
            const double noise = noise_.next();
            // The fades last 40 frames at the start (1 / 1200 s) and 600 at the end (1 / 80 s).
            // Callers pass at most seconds * 48000 frames, for example 83520 for 1.74 s; with
            // more, the last factor would go negative and the tail would come back inverted.
            const double v = value(t, noise) * std::min(1200.0 * t, 1.0) * std::min((seconds - t) * 80.0, 1.0);
            // The pad layer at step 10 of bar 7 starts at frame 844615 and runs for 83520 frames,
            // so its last 41981 land at the start of the buffer.
            const std::size_t f = (start + k) % kDemoClipFrames;
            samples_[2 * f] += static_cast<float>(v * gains.left);
            samples_[2 * f + 1] += static_cast<float>(v * gains.right);
        }
    }

    std::vector<float> normalised() && {
        float peak = 0.0f;
        for (float s : samples_) peak = std::max(peak, std::fabs(s));
        // The floor of 0.01 avoids a division by zero on a silent mix and limits the gain to 78.
        const double scale = kDemoClipPeak / std::max(static_cast<double>(peak), 0.01);
        for (float& s : samples_) s = static_cast<float>(s * scale);
        return std::move(samples_);
    }

private:
    std::vector<float> samples_;
    Noise noise_;
};

// Rows are picked by bar % 4, so the four-bar progression plays twice; the values are note numbers
// for midi_frequency, where 69 is 440 Hz.
constexpr int kChords[4][5] = {{53, 57, 60, 64, 67}, {52, 55, 59, 62, 67}, {48, 52, 55, 59, 62}, {50, 53, 57, 60, 65}};
constexpr double kChordPans[5] = {-0.21, 0.53, -0.69, 0.39, -0.13};
constexpr int kBassRoots[4] = {29, 28, 33, 26};
constexpr int kKeysNotes[4][6] = {
    {76, 79, 81, 84, 81, 79}, {74, 76, 79, 83, 79, 76}, {72, 76, 79, 81, 84, 83}, {81, 77, 76, 74, 72, 69}};

void add_pads(Mix& mix, int bar) {
    struct Layer {
        float start;
        double gain;
        double decay;
    };
    constexpr Layer kLayers[3] = {{0.0f, 0.058, 1.55}, {7.14f, 0.031, 2.5}, {10.0f, 0.046, 1.85}};
    const int* chord = kChords[bar % 4];
    for (int i = 0; i < 5; ++i) {
        const double pan = kChordPans[i];
        const double w = kTwoPi * midi_frequency(chord[i]) * (1.0 + 0.0016 * pan);
        const PanGains pad = pan_gains(pan);
        for (int l = 0; l < 3; ++l) {
            const Layer& layer = kLayers[l];
            // Each chord note enters 0.028 step, about 4 ms, after the one before, like a strum.
            const std::size_t start = frame_of_step(16.0f * bar + layer.start + 0.028f * i);
            const double g = 1.2 * layer.gain;
            // Made afresh for each voice, because oscillators and decays count time by calls and
            // must start at t = 0 with it.
            Sine modulator(2.003 * w), octave(2.0 * w), bell(5.013 * w);
            Decay modulation(6.0), bell_decay(3.7), decay(layer.decay);
            mix.add(start, 83520, 1.74, {g * pad.left, g * pad.right}, [&](double t, double) {
                const double tone = std::sin(w * t + 0.42 * modulator.next() * modulation.next()) +
                                    0.21 * octave.next() + 0.084 * bell.next() * bell_decay.next();
                return tone * decay.next() * std::min(90.0 * t, 1.0);
            });
            if (l == 0 && bar >= 4) {
                // The swell sits at the mirror image of the pad's pan.
                Sine low(0.995 * w), second(2.006 * w), fourth(4.02 * w);
                // At 2.8 s the swell outlasts the bar of about 2.31 s and overlaps the next one;
                // it rises over 0.38 s and fades over the last 0.74 s.
                mix.add(start, 134400, 2.8, {0.034 * pad.right, 0.034 * pad.left}, [&](double t, double) {
                    const double tone = low.next() + 0.32 * second.next() + 0.17 * fourth.next();
                    return tone * std::min((2.8 - t) * 1.35, 1.0) * std::min(2.6 * t, 1.0);
                });
            }
        }
    }
}

void add_bass(Mix& mix, int bar) {
    struct Note {
        float start;
        int semitones;
        float steps;
    };
    constexpr Note kNotes[5] = {{0.0f, 0, 5.0f}, {6.12f, 12, 1.55f}, {8.0f, 0, 3.0f}, {11.13f, 7, 1.7f}, {14.0f, 12, 1.5f}};
    const double gain = bar < 4 ? 0.117 : 0.184;
    for (const Note& note : kNotes) {
        const double d = note.steps * kStepSeconds;
        // Truncating keeps t below d: 5 steps last 34615.4 frames, so 34615 are rendered and the
        // release factor stays positive.
        const auto frames = static_cast<std::size_t>(d * 48000.0);
        if (frames == 0) continue;
        const double w = kTwoPi * midi_frequency(kBassRoots[bar % 4] + note.semitones);
        mix.add(frame_of_step(16.0f * bar + note.start), frames, d, {gain, gain}, [&](double t, double) {
            const double wave = std::sin(w * t) + 0.26 * std::sin(2.0 * w * t) + 0.17 * std::sin(3.0 * w * t);
            return std::tanh(1.32 * wave) * std::exp(-1.25 * t) * std::min((d - t) * 22.0, 1.0) *
                   std::min(64.0 * t, 1.0);
        });
    }
}

void add_keys(Mix& mix, int bar) {
    constexpr float kHitSteps[6] = {2.0f, 3.16f, 6.0f, 9.13f, 12.0f, 14.0f};
    constexpr PanGains kEchoGains[3] = {
        {0.100163616, 0.109623216}, {0.06457739, 0.020922715}, {0.0079599, 0.032994546}};
    for (int hit = 0; hit < 6; ++hit) {
        if (bar < 4 && hit != 2 && hit != 4 && hit != 5) continue;
        const double w = kTwoPi * midi_frequency(kKeysNotes[bar % 4][hit]);
        for (int echo = 0; echo < 3; ++echo) {
            // The echoes follow 3 steps (about 0.43 s) apart, each quieter, the first leaning left
            // and the second right.
            const std::size_t start = frame_of_step(16.0f * bar + kHitSteps[hit] + 3.0f * echo);
            Sine vibrato(kTwoPi * 5.0);
            Decay decay(5.7);
            mix.add(start, 40320, 0.84, kEchoGains[echo], [&](double t, double) {
                const double phase = w * t + 0.06 * vibrato.next();
                const double s = std::sin(phase);
                const double third = 3.0 * s - 4.0 * s * s * s;  // sin 3φ
                const double tone = s + 0.27 * std::sin(2.001 * phase) + 0.13 * third;
                return tone * decay.next() * std::min(130.0 * t, 1.0);
            });
        }
    }
}

void add_kicks(Mix& mix, int bar) {
    constexpr float kEvenBar[] = {0.0f, 6.12f, 10.0f};
    constexpr float kOddBar[] = {0.0f, 3.2f, 8.0f, 11.18f};
    const double gain = bar < 4 ? 0.25 : 0.38;
    const auto kick = [&](float step) {
        mix.add(frame_of_step(16.0f * bar + step), 23040, 0.48, {gain, gain}, [](double t, double noise) {
            // The bracket is a phase in cycles, so its slope is the pitch: 48 + 2.35 * 66 *
            // e^(-66t) falls from about 203 Hz to 48 Hz. The noise adds a short click at the
            // onset.
            return std::sin(kTwoPi * (48.0 * t + 2.35 * (1.0 - std::exp(-66.0 * t)))) * std::exp(-10.7 * t) +
                   0.19 * noise * std::exp(-530.0 * t);
        });
    };
    if (bar % 2 == 0) {
        for (float step : kEvenBar) kick(step);
    } else {
        for (float step : kOddBar) kick(step);
    }
}

void add_snares(Mix& mix, int bar) {
    constexpr float kHitSteps[2] = {4.08f, 12.07f};
    constexpr float kClapOffsets[3] = {0.017f, 0.053f, 0.09f};
    constexpr PanGains kClapGains[3] = {
        {0.06393168, 0.1051225}, {0.10726079, 0.060275365}, {0.075344205, 0.097268954}};
    const double a = bar < 4 ? 0.135 : 0.22;
    for (float hit : kHitSteps) {
        double previous = 0.0;
        mix.add(frame_of_step(16.0f * bar + hit), 15360, 0.32, {a * 1.0173495, a * 0.98234415},
                [&](double t, double noise) {
                    // previous carries the last frame's noise from call to call; adding part of it
                    // weakens the high frequencies.
                    const double noise_part = (0.4 * previous + noise) * std::exp(-18.0 * t) * 0.85;
                    previous = noise;
                    const double tone =
                        std::sin(kTwoPi * (188.0 * t + 0.32 * (1.0 - std::exp(-60.0 * t)))) * std::exp(-23.0 * t);
                    return tone + noise_part;
                });
        for (int c = 0; c < 3; ++c) {
            double clap_previous = 0.0;
            mix.add(frame_of_step(16.0f * bar + hit + kClapOffsets[c]), 14880, 0.31, kClapGains[c],
                    [&](double t, double noise) {
                        const double v = (0.55 * clap_previous + noise) * std::exp(-28.0 * t);
                        clap_previous = noise;
                        return v;
                    });
        }
    }
}

void add_hats(Mix& mix, int bar) {
    constexpr double kGains[4] = {0.027, 0.016, 0.061, 0.022};
    for (int s = 0; s < 16; ++s) {
        if (bar < 4 && s % 2 != 0) continue;
        const float start = 16.0f * bar + s + (s % 2 != 0 ? 0.14f : 0.0f);  // swing on the odd steps
        const bool open = s == 14 || (s == 6 && bar >= 4);
        // A larger number dies away faster: after 0.1 s an open hat is still at 27 %, a closed one
        // at 0.2 %.
        const double decay = open ? 13.0 : 62.0;
        const double gain = kGains[s % 4];
        const PanGains pan = pan_gains(s % 4 == 2 ? 0.38 : -0.27);
        double previous = 0.0;
        Sine ring(kTwoPi * 8210.0);
        Decay fade(decay);
        mix.add(frame_of_step(start), 18240, 0.38, {gain * pan.left, gain * pan.right}, [&](double, double noise) {
            // Subtracting the previous noise value acts as a high-pass filter, where the snare
            // adds it to get a darker sound.
            const double v = (0.2 * ring.next() + noise - previous) * fade.next();
            previous = noise;
            return v;
        });
    }
}

}  // namespace

SharedTrack synthesize_demo_clip() {
    Mix mix;
    for (int bar = 0; bar < 8; ++bar) {
        add_pads(mix, bar);
        add_bass(mix, bar);
        add_keys(mix, bar);
        add_kicks(mix, bar);
        add_snares(mix, bar);
        add_hats(mix, bar);
    }
    std::vector<float> samples = std::move(mix).normalised();
    // A NaN would pass through the peak search unseen, because std::max(peak, NaN) keeps peak, so
    // the samples are checked again after scaling.
    VELTRANE_CHECK_MSG(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }),
                       "synthesized stereo clip is finite");
    auto track = track_from_interleaved(kDemoClipRate, std::move(samples));
    VELTRANE_CHECK(track.ok());
    return std::move(track).value();
}

}  // namespace veltrane
