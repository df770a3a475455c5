#include "core/resample/kernel_dot.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/processor_features.h"

namespace veltrane {
namespace {

using Four = float __attribute__((vector_size(16)));
using Eight = float __attribute__((vector_size(32)));

Four load_four(const float* p) {
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The 8 running sums of one output frame, by window position: sum q holds the positions p with
// p mod 8 = q, which are the frame's taps p − shift. Put in the order of the taps and read four at a
// time as groups g0 and g1, they are combined lane by lane as g0 + g1, then the four lanes as
// (l0 + l1) + (l2 + l3).
float combine(const float (&window_sums)[kKernelDotGroup], std::size_t shift) {
    float twice[2 * kKernelDotGroup];
    std::memcpy(twice, window_sums, sizeof window_sums);
    std::memcpy(twice + kKernelDotGroup, window_sums, sizeof window_sums);
    const float* by_tap = twice + shift % kKernelDotGroup;
    const Four total = load_four(by_tap) + load_four(by_tap + 4);
    return (total[0] + total[1]) + (total[2] + total[3]);
}

// Holds a loaded value in its register. Without it GCC loads the samples again for each kernel and the kernel
// again for each channel. Clang checks the register's width against the body's own instruction set before the
// body is inlined into a wider form, so it is left without.
template <typename Lanes>
[[gnu::always_inline]] inline void keep_in_register([[maybe_unused]] Lanes& value) {
#if !defined(__clang__)
    asm("" : "+x"(value));
#endif
}

// Each form keeps the 8 sums of every frame and channel in registers of its width, in order, and spills
// them for combine. Frame f's kernel starts shifts[f] taps into the window. The body is inlined into each
// form, where it is compiled for that form's instruction set.
template <typename Lanes, std::size_t Frames, std::size_t Channels>
[[gnu::always_inline]] inline void dot_body(const float* const* kernels, const std::size_t* shifts,
                                            const float* const* samples, std::size_t taps, float* out) {
    constexpr std::size_t kWidth = sizeof(Lanes) / sizeof(float);
    constexpr std::size_t kRegisters = kKernelDotGroup / kWidth;
    Lanes sums[Frames][Channels][kRegisters];
    for (auto& frame_sums : sums) {
        for (auto& channel_sums : frame_sums) std::fill_n(channel_sums, kRegisters, Lanes{});
    }
    for (std::size_t i = 0; i < taps; i += kKernelDotGroup) {
        for (std::size_t a = 0; a < kRegisters; ++a) {
            Lanes x[Channels];
            for (std::size_t c = 0; c < Channels; ++c) {
                std::memcpy(&x[c], samples[c] + i + kWidth * a, sizeof x[c]);
                keep_in_register(x[c]);
            }
            for (std::size_t f = 0; f < Frames; ++f) {
                Lanes k;
                std::memcpy(&k, kernels[f] + i + kWidth * a, sizeof k);
                keep_in_register(k);
                for (std::size_t c = 0; c < Channels; ++c) sums[f][c][a] += k * x[c];
            }
        }
    }
    for (std::size_t f = 0; f < Frames; ++f) {
        for (std::size_t c = 0; c < Channels; ++c) {
            float spilled[kKernelDotGroup];
            for (std::size_t a = 0; a < kRegisters; ++a) {
                const Lanes sum = sums[f][c][a];
                std::memcpy(spilled + kWidth * a, &sum, sizeof sum);
            }
            out[f * Channels + c] = combine(spilled, shifts[f]);
        }
    }
}

// Four-lane registers hold one frame's sums at a time: more would crowd the baseline's sixteen.
template <std::size_t Frames, std::size_t Channels>
void dot_four(const float* const* kernels, const std::size_t* shifts, const float* const* samples,
              std::size_t taps, float* out) {
    for (std::size_t f = 0; f < Frames; ++f) {
        dot_body<Four, 1, Channels>(kernels + f, shifts + f, samples, taps, out + f * Channels);
    }
}

template <std::size_t Frames, std::size_t Channels>
__attribute__((target("avx"))) void dot_eight(const float* const* kernels, const std::size_t* shifts,
                                              const float* const* samples, std::size_t taps, float* out) {
    dot_body<Eight, Frames, Channels>(kernels, shifts, samples, taps, out);
}

using Dot = void (*)(const float* const*, const std::size_t*, const float* const*, std::size_t, float*);

// By one frame or kKernelDotFrames, then by channels less one.
struct DotForm {
    Dot dots[2][kKernelDotMostChannels];
};

DotForm form(KernelDotLanes lanes) {
    if (lanes == KernelDotLanes::Eight) {
        return {{{dot_eight<1, 1>, dot_eight<1, 2>}, {dot_eight<kKernelDotFrames, 1>, dot_eight<kKernelDotFrames, 2>}}};
    }
    return {{{dot_four<1, 1>, dot_four<1, 2>}, {dot_four<kKernelDotFrames, 1>, dot_four<kKernelDotFrames, 2>}}};
}

const DotForm& widest() {
    static const DotForm widest_form =
        form(kernel_dot_lanes_available(KernelDotLanes::Eight) ? KernelDotLanes::Eight : KernelDotLanes::Four);
    return widest_form;
}

void run(const DotForm& dot, bool all_frames, const float* const* kernels, const std::size_t* shifts,
         const float* const* samples, std::size_t channels, std::size_t taps, float* out) {
    VELTRANE_CHECK(channels == 1 || channels == 2);
    VELTRANE_CHECK(taps % kKernelDotGroup == 0);
    dot.dots[all_frames ? 1 : 0][channels - 1](kernels, shifts, samples, taps, out);
}

constexpr std::size_t kNoShift = 0;

}  // namespace

bool kernel_dot_lanes_available(KernelDotLanes lanes) {
    return lanes == KernelDotLanes::Four || processor_features().avx;
}

void kernel_dot_with(KernelDotLanes lanes, const float* kernel, const float* const* samples, std::size_t channels,
                     std::size_t taps, float* out) {
    VELTRANE_CHECK(kernel_dot_lanes_available(lanes));
    run(form(lanes), false, &kernel, &kNoShift, samples, channels, taps, out);
}

void kernel_dot_frames_with(KernelDotLanes lanes, const float* const* kernels, const std::size_t* shifts,
                            const float* const* samples, std::size_t channels, std::size_t taps, float* out) {
    VELTRANE_CHECK(kernel_dot_lanes_available(lanes));
    run(form(lanes), true, kernels, shifts, samples, channels, taps, out);
}

void kernel_dot(const float* kernel, const float* const* samples, std::size_t channels, std::size_t taps,
                float* out) {
    run(widest(), false, &kernel, &kNoShift, samples, channels, taps, out);
}

void kernel_dot_frames(const float* const* kernels, const std::size_t* shifts, const float* const* samples,
                       std::size_t channels, std::size_t taps, float* out) {
    run(widest(), true, kernels, shifts, samples, channels, taps, out);
}

}  // namespace veltrane
