#include "core/resample/kernel_dot.h"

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

// The 32 running sums s0..s31, read four at a time as groups g0..g7, are combined lane by lane as
// ((g0 + g1) + (g2 + g3)) + ((g4 + g5) + (g6 + g7)), then the four lanes as (l0 + l1) + (l2 + l3).
float combine(const float (&s)[kKernelDotGroup]) {
    Four g[8];
    for (std::size_t i = 0; i < 8; ++i) g[i] = load_four(s + 4 * i);
    const Four total = ((g[0] + g[1]) + (g[2] + g[3])) + ((g[4] + g[5]) + (g[6] + g[7]));
    return (total[0] + total[1]) + (total[2] + total[3]);
}

// Each form keeps a channel's 32 sums in registers of its width, in order, and spills them for combine.
// The body is inlined into each form, where it is compiled for that form's instruction set.
template <typename Lanes, std::size_t Channels>
[[gnu::always_inline]] inline void dot_body(const float* kernel, const float* const* samples, std::size_t taps,
                                            float* out) {
    constexpr std::size_t kWidth = sizeof(Lanes) / sizeof(float);
    constexpr std::size_t kRegisters = kKernelDotGroup / kWidth;
    Lanes sums[Channels][kRegisters] = {};
    for (std::size_t i = 0; i < taps; i += kKernelDotGroup) {
        for (std::size_t a = 0; a < kRegisters; ++a) {
            Lanes k;
            std::memcpy(&k, kernel + i + kWidth * a, sizeof k);
            for (std::size_t c = 0; c < Channels; ++c) {
                Lanes x;
                std::memcpy(&x, samples[c] + i + kWidth * a, sizeof x);
                sums[c][a] += k * x;
            }
        }
    }
    for (std::size_t c = 0; c < Channels; ++c) {
        float spilled[kKernelDotGroup];
        std::memcpy(spilled, sums[c], sizeof spilled);
        out[c] = combine(spilled);
    }
}

template <std::size_t Channels>
void dot_four(const float* kernel, const float* const* samples, std::size_t taps, float* out) {
    dot_body<Four, Channels>(kernel, samples, taps, out);
}

template <std::size_t Channels>
__attribute__((target("avx"))) void dot_eight(const float* kernel, const float* const* samples, std::size_t taps,
                                              float* out) {
    dot_body<Eight, Channels>(kernel, samples, taps, out);
}

template <std::size_t Channels>
__attribute__((target("avx512f"))) void dot_sixteen(const float* kernel, const float* const* samples,
                                                    std::size_t taps, float* out) {
    dot_body<Sixteen, Channels>(kernel, samples, taps, out);
}

using Dot = void (*)(const float*, const float* const*, std::size_t, float*);

struct DotForm {
    Dot mono;
    Dot stereo;
};

DotForm form(KernelDotLanes lanes) {
    switch (lanes) {
        case KernelDotLanes::Sixteen: return {dot_sixteen<1>, dot_sixteen<2>};
        case KernelDotLanes::Eight: return {dot_eight<1>, dot_eight<2>};
        case KernelDotLanes::Four: break;
    }
    return {dot_four<1>, dot_four<2>};
}

DotForm widest_form() {
    for (const KernelDotLanes lanes : {KernelDotLanes::Sixteen, KernelDotLanes::Eight}) {
        if (kernel_dot_lanes_available(lanes)) return form(lanes);
    }
    return form(KernelDotLanes::Four);
}

void run(const DotForm& dot, const float* kernel, const float* const* samples, std::size_t channels,
         std::size_t taps, float* out) {
    VELTRANE_CHECK(channels == 1 || channels == 2);
    VELTRANE_CHECK(taps % kKernelDotGroup == 0);
    (channels == 1 ? dot.mono : dot.stereo)(kernel, samples, taps, out);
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
    run(form(lanes), kernel, samples, channels, taps, out);
}

void kernel_dot(const float* kernel, const float* const* samples, std::size_t channels, std::size_t taps,
                float* out) {
    static const DotForm widest = widest_form();
    run(widest, kernel, samples, channels, taps, out);
}

}  // namespace veltrane
