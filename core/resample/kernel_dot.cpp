#include "core/resample/kernel_dot.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/processor_features.h"

namespace veltrane {
namespace {

using Four = float __attribute__((vector_size(16)));
using Eight = float __attribute__((vector_size(32)));
using Sixteen = float __attribute__((vector_size(64)));

Four load_four(const float* p) {
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The 16 running sums of one output, by window position: sum q holds the positions p with p mod 16 = q,
// which are the output's taps p − shift. Put in the order of the taps and read four at a time as groups
// g0..g3, they are combined lane by lane as (g0 + g1) + (g2 + g3), then the four lanes as (l0 + l1) +
// (l2 + l3).
float combine(const float (&window_sums)[kKernelDotGroup], std::size_t shift) {
    float twice[2 * kKernelDotGroup];
    std::memcpy(twice, window_sums, sizeof window_sums);
    std::memcpy(twice + kKernelDotGroup, window_sums, sizeof window_sums);
    const float* by_tap = twice + shift % kKernelDotGroup;
    const Four total = (load_four(by_tap) + load_four(by_tap + 4)) + (load_four(by_tap + 8) + load_four(by_tap + 12));
    return (total[0] + total[1]) + (total[2] + total[3]);
}

// Each form keeps the 16 sums of every output and channel in registers of its width, in order, and spills
// them for combine. Output o's kernel starts shifts[o] taps into the window. The body is inlined into each
// form, where it is compiled for that form's instruction set.
template <typename Lanes, std::size_t Outputs, std::size_t Channels>
[[gnu::always_inline]] inline void dot_body(const float* const* kernels, const std::size_t* shifts,
                                            const float* const* samples, std::size_t taps, float* out) {
    constexpr std::size_t kWidth = sizeof(Lanes) / sizeof(float);
    constexpr std::size_t kRegisters = kKernelDotGroup / kWidth;
    Lanes sums[Outputs][Channels][kRegisters];
    for (auto& output_sums : sums) {
        for (auto& channel_sums : output_sums) std::fill_n(channel_sums, kRegisters, Lanes{});
    }
    for (std::size_t i = 0; i < taps; i += kKernelDotGroup) {
        for (std::size_t a = 0; a < kRegisters; ++a) {
            Lanes k[Outputs], x[Channels];
            // Each load is held in a register: the compiler would otherwise load the kernel again for each
            // channel and the samples again for each kernel.
            for (std::size_t o = 0; o < Outputs; ++o) {
                std::memcpy(&k[o], kernels[o] + i + kWidth * a, sizeof k[o]);
                asm("" : "+x"(k[o]));
            }
            for (std::size_t c = 0; c < Channels; ++c) {
                std::memcpy(&x[c], samples[c] + i + kWidth * a, sizeof x[c]);
                asm("" : "+x"(x[c]));
            }
            for (std::size_t o = 0; o < Outputs; ++o) {
                for (std::size_t c = 0; c < Channels; ++c) sums[o][c][a] += k[o] * x[c];
            }
        }
    }
    for (std::size_t o = 0; o < Outputs; ++o) {
        for (std::size_t c = 0; c < Channels; ++c) {
            float spilled[kKernelDotGroup];
            for (std::size_t a = 0; a < kRegisters; ++a) {
                const Lanes sum = sums[o][c][a];
                std::memcpy(spilled + kWidth * a, &sum, sizeof sum);
            }
            out[o * Channels + c] = combine(spilled, shifts[o]);
        }
    }
}

// Four-lane registers hold one output's sums at a time: two outputs' would not fit the baseline's sixteen.
template <std::size_t Outputs, std::size_t Channels>
void dot_four(const float* const* kernels, const std::size_t* shifts, const float* const* samples,
              std::size_t taps, float* out) {
    for (std::size_t o = 0; o < Outputs; ++o) {
        dot_body<Four, 1, Channels>(kernels + o, shifts + o, samples, taps, out + o * Channels);
    }
}

template <std::size_t Outputs, std::size_t Channels>
__attribute__((target("avx"))) void dot_eight(const float* const* kernels, const std::size_t* shifts,
                                              const float* const* samples, std::size_t taps, float* out) {
    dot_body<Eight, Outputs, Channels>(kernels, shifts, samples, taps, out);
}

template <std::size_t Outputs, std::size_t Channels>
__attribute__((target("avx512f"))) void dot_sixteen(const float* const* kernels, const std::size_t* shifts,
                                                    const float* const* samples, std::size_t taps, float* out) {
    dot_body<Sixteen, Outputs, Channels>(kernels, shifts, samples, taps, out);
}

using Dot = void (*)(const float* const*, const std::size_t*, const float* const*, std::size_t, float*);

// By the number of outputs, then of channels, each less one.
struct DotForm {
    Dot dots[2][kKernelDotMostChannels];
};

#define VELTRANE_KERNEL_DOT_FORM(name) {{{name<1, 1>, name<1, 2>}, {name<2, 1>, name<2, 2>}}}

DotForm form(KernelDotLanes lanes) {
    switch (lanes) {
        case KernelDotLanes::Sixteen: return VELTRANE_KERNEL_DOT_FORM(dot_sixteen);
        case KernelDotLanes::Eight: return VELTRANE_KERNEL_DOT_FORM(dot_eight);
        case KernelDotLanes::Four: break;
    }
    return VELTRANE_KERNEL_DOT_FORM(dot_four);
}

#undef VELTRANE_KERNEL_DOT_FORM

DotForm widest_form() {
    for (const KernelDotLanes lanes : {KernelDotLanes::Sixteen, KernelDotLanes::Eight}) {
        if (kernel_dot_lanes_available(lanes)) return form(lanes);
    }
    return form(KernelDotLanes::Four);
}

const DotForm& widest() {
    static const DotForm form = widest_form();
    return form;
}

void run(const DotForm& dot, std::size_t outputs, const float* const* kernels, std::size_t shift,
         const float* const* samples, std::size_t channels, std::size_t taps, float* out) {
    VELTRANE_CHECK(channels == 1 || channels == 2);
    VELTRANE_CHECK(taps % kKernelDotGroup == 0);
    const std::size_t shifts[] = {0, shift};
    dot.dots[outputs - 1][channels - 1](kernels, shifts, samples, taps, out);
}

}  // namespace

bool kernel_dot_lanes_available(KernelDotLanes lanes) {
    switch (lanes) {
        case KernelDotLanes::Sixteen: return processor_features().avx512f;
        case KernelDotLanes::Eight: return processor_features().avx;
        case KernelDotLanes::Four: break;
    }
    return true;
}

void kernel_dot_with(KernelDotLanes lanes, const float* kernel, const float* const* samples, std::size_t channels,
                     std::size_t taps, float* out) {
    VELTRANE_CHECK(kernel_dot_lanes_available(lanes));
    run(form(lanes), 1, &kernel, 0, samples, channels, taps, out);
}

void kernel_dot_pair_with(KernelDotLanes lanes, const float* const* kernels, std::size_t shift,
                          const float* const* samples, std::size_t channels, std::size_t taps, float* out) {
    VELTRANE_CHECK(kernel_dot_lanes_available(lanes));
    run(form(lanes), 2, kernels, shift, samples, channels, taps, out);
}

void kernel_dot(const float* kernel, const float* const* samples, std::size_t channels, std::size_t taps,
                float* out) {
    run(widest(), 1, &kernel, 0, samples, channels, taps, out);
}

void kernel_dot_pair(const float* const* kernels, std::size_t shift, const float* const* samples,
                     std::size_t channels, std::size_t taps, float* out) {
    run(widest(), 2, kernels, shift, samples, channels, taps, out);
}

}  // namespace veltrane
