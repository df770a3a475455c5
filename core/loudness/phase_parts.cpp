/*
 * Computes the same sums in three forms, of four, eight and sixteen lanes, and runs the widest one
 * the processor offers through a function pointer. Each form sums the taps before the split,
 * starts the current part from that region's next sums, carries on with the taps from the split,
 * and last adds the even and odd halves. A change to the order of additions in one form has to be
 * made in all three, or their results drift apart in the last bits.
 */
#include "core/loudness/phase_parts.h"

#include <immintrin.h>

#include <algorithm>

#include "base/check.h"
#include "base/processor_features.h"
#include "core/loudness/float_lanes.h"

namespace veltrane {
namespace {

constexpr int kTaps = kPhasePartTaps;
constexpr int kPhases = kPhasePartPhases;
// The four-lane form keeps each channel's phases in exactly two registers, indexed by `half`.
static_assert(kPhases == 2 * kFloatLanes);

// One parity's sums in four-lane registers: [part][channel][half of the phases].
struct FourLaneSums {
    FloatLanes own[2][2] = {};   // previous or current, by region
    FloatLanes next[2][2] = {};  // current or next, by region
};

// Taps first, first + 2, ... below last: own parts into `s.own`, next parts into `s.next`.
void accumulate_four(const float* kernel, const SplitParts* taps, int first, int last, FourLaneSums& s) {
    // `first` fixes the parity, since the step of 2 never leaves it. An empty range, such as first
    // 6 with last 5, adds nothing.
    for (int k = first; k < last; k += 2) {
        const FloatLanes h[2] = {load_lanes(kernel + k * kPhases), load_lanes(kernel + k * kPhases + kFloatLanes)};
        for (int c = 0; c < 2; ++c) {
            for (int half = 0; half < 2; ++half) {
                // One scalar per channel is enough here: split_parts repeats the left value in
                // lanes 0 to 7 and the right in 8 to 15, so indices 0 and 8 stand for the whole
                // spread.
                s.own[c][half] += h[half] * taps[k].own[kPhases * c];
                s.next[c][half] += h[half] * taps[k].next[kPhases * c];
            }
        }
    }
}

void store_four(const FloatLanes (&sums)[2][2], std::array<std::array<float, kPhases>, 2>& out) {
    for (int c = 0; c < 2; ++c) {
        store_lanes(&out[c][0], sums[c][0]);
        store_lanes(&out[c][kFloatLanes], sums[c][1]);
    }
}

// Runs the two parities one after the other, where the wider forms interleave them. The two halves
// never mix before the final addition, so the bits come out the same.
void parts_four(const float* kernel, const SplitParts* taps, int count, int split, PhaseParts& out) {
    PhaseParts halves[2];  // even taps, odd taps
    for (int parity = 0; parity < 2; ++parity) {
        FourLaneSums before, after;
        accumulate_four(kernel, taps, parity, split, before);
        // The current part gathers the region before the split first, then carries on after it.
        for (int c = 0; c < 2; ++c) after.own[c][0] = before.next[c][0], after.own[c][1] = before.next[c][1];
        // Starts at the first tap of this parity at or after the split. With split 5, parity 0
        // starts at 5 + 1 = 6 and parity 1 at 5 + 0 = 5, so no tap is skipped or taken twice.
        accumulate_four(kernel, taps, split + ((split ^ parity) & 1), count, after);
        store_four(before.own, halves[parity].previous);
        store_four(after.own, halves[parity].current);
        store_four(after.next, halves[parity].next);
    }
    // Even half plus odd half, the single addition that joins the parities, as in store_eight and
    // store_sixteen.
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kPhases; ++i) {
            out.previous[c][i] = halves[0].previous[c][i] + halves[1].previous[c][i];
            out.current[c][i] = halves[0].current[c][i] + halves[1].current[c][i];
            out.next[c][i] = halves[0].next[c][i] + halves[1].next[c][i];
        }
    }
}

// Eight lanes: the 8 phases of one channel in one register, both channels side by side.
struct EightLaneSums {
    __m256 own[2][2];   // [parity][channel]
    __m256 next[2][2];  // [parity][channel]
};

// Adds tap k to one parity's sums for both channels. The caller picks the parity by passing its
// `own` and `next` rows.
__attribute__((target("avx"), always_inline)) inline void add_tap_eight(const float* kernel, const SplitParts* taps,
                                                                        int k, __m256 (&own)[2], __m256 (&next)[2]) {
    const __m256 h = _mm256_loadu_ps(kernel + k * kPhases);
    for (int c = 0; c < 2; ++c) {
        // A fused multiply-add would round once instead of twice and break the bit match with the
        // four-lane form.
        own[c] = _mm256_add_ps(own[c], _mm256_mul_ps(h, _mm256_loadu_ps(taps[k].own.data() + kPhases * c)));
        next[c] = _mm256_add_ps(next[c], _mm256_mul_ps(h, _mm256_loadu_ps(taps[k].next.data() + kPhases * c)));
    }
}

// Taps [first, last) into the sums, each to the half of its parity.
__attribute__((target("avx"))) void run_eight(const float* kernel, const SplitParts* taps, int first, int last,
                                              EightLaneSums& s) {
    int k = first;
    // An odd first tap goes alone into the odd half, which leaves k even for the pairs below. For
    // taps [5, 9) the order is 5 alone, then 6 with 7, then 8 alone.
    if (k < last && (k & 1) != 0) add_tap_eight(kernel, taps, k++, s.own[1], s.next[1]);
    for (; k + 1 < last; k += 2) {
        add_tap_eight(kernel, taps, k, s.own[0], s.next[0]);
        add_tap_eight(kernel, taps, k + 1, s.own[1], s.next[1]);
    }
    // A tap left over here is at an even index, because the loop starts even and moves by 2.
    if (k < last) add_tap_eight(kernel, taps, k, s.own[0], s.next[0]);
}

__attribute__((target("avx"))) void store_eight(const __m256 (&halves)[2][2],
                                                std::array<std::array<float, kPhases>, 2>& out) {
    for (int c = 0; c < 2; ++c) _mm256_storeu_ps(out[c].data(), _mm256_add_ps(halves[0][c], halves[1][c]));
}

__attribute__((target("avx"))) void parts_eight(const float* kernel, const SplitParts* taps, int count, int split,
                                                PhaseParts& out) {
    const __m256 zero = _mm256_setzero_ps();
    EightLaneSums before{{{zero, zero}, {zero, zero}}, {{zero, zero}, {zero, zero}}};
    run_eight(kernel, taps, 0, split, before);
    // The next sums of the earlier region seed the current part, parity by parity. Adding them in
    // only at the end would change the order of additions and so the rounding.
    EightLaneSums after{{{before.next[0][0], before.next[0][1]}, {before.next[1][0], before.next[1][1]}},
                        {{zero, zero}, {zero, zero}}};
    run_eight(kernel, taps, split, count, after);
    store_eight(before.own, out.previous);
    store_eight(after.own, out.current);
    store_eight(after.next, out.next);
}

// Sixteen lanes: the 8 phases of the left channel, then those of the right. (GCC 12's AVX-512 header
// leaves the unused inputs of some intrinsics undefined on purpose, which trips its own warning.)
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

struct SixteenLaneSums {
    __m512 own[2];   // [parity]
    __m512 next[2];  // [parity]
};

// One tap into one parity's sums: the kernel's 8 phases twice, times the frame's parts.
__attribute__((target("avx512f"), always_inline)) inline void add_tap(const float* kernel, const SplitParts* taps,
                                                                      int k, __m512& own, __m512& next) {
    // Copies the tap's 8 floats into both halves of the register. The detour through doubles moves
    // bits only, and it needs just AVX-512F, while the eight-float broadcast needs AVX-512DQ.
    const __m512 h = _mm512_castpd_ps(
        _mm512_broadcast_f64x4(_mm256_loadu_pd(reinterpret_cast<const double*>(kernel + k * kPhases))));
    own = _mm512_add_ps(own, _mm512_mul_ps(h, _mm512_loadu_ps(taps[k].own.data())));
    next = _mm512_add_ps(next, _mm512_mul_ps(h, _mm512_loadu_ps(taps[k].next.data())));
}

// Taps [first, last) into the sums, each to the half of its parity.
__attribute__((target("avx512f"))) void run_sixteen(const float* kernel, const SplitParts* taps, int first,
                                                    int last, SixteenLaneSums& s) {
    // The sums are worked on in locals, so nothing reaches `s` until the assignment at the end.
    __m512 own_even = s.own[0], own_odd = s.own[1], next_even = s.next[0], next_odd = s.next[1];
    int k = first;
    if (k < last && (k & 1) != 0) add_tap(kernel, taps, k++, own_odd, next_odd);
    for (; k + 1 < last; k += 2) {
        add_tap(kernel, taps, k, own_even, next_even);
        add_tap(kernel, taps, k + 1, own_odd, next_odd);
    }
    if (k < last) add_tap(kernel, taps, k, own_even, next_even);
    s = SixteenLaneSums{{own_even, own_odd}, {next_even, next_odd}};
}

__attribute__((target("avx512f"))) void store_sixteen(const __m512 (&halves)[2],
                                                      std::array<std::array<float, kPhases>, 2>& out) {
    // _mm512_store_ps requires a 64-byte aligned address, which `out` does not promise.
    alignas(64) float lanes[2 * kPhases];
    _mm512_store_ps(lanes, _mm512_add_ps(halves[0], halves[1]));
    for (int i = 0; i < kPhases; ++i) out[0][i] = lanes[i], out[1][i] = lanes[kPhases + i];
}

__attribute__((target("avx512f"))) void parts_sixteen(const float* kernel, const SplitParts* taps, int count,
                                                      int split, PhaseParts& out) {
    const __m512 zero = _mm512_setzero_ps();
    SixteenLaneSums before{{zero, zero}, {zero, zero}};
    run_sixteen(kernel, taps, 0, split, before);
    // With split 0 these seeds are zero and `previous` comes out as zeros; with split equal to
    // count the second run is empty, so `current` is exactly these seeds and `next` is zero.
    SixteenLaneSums after{{before.next[0], before.next[1]}, {zero, zero}};
    run_sixteen(kernel, taps, split, count, after);
    store_sixteen(before.own, out.previous);
    store_sixteen(after.own, out.current);
    store_sixteen(after.next, out.next);
}

#pragma GCC diagnostic pop

using PartsForm = void (*)(const float*, const SplitParts*, int, int, PhaseParts&);

// Only maps a width to its function. Whether the processor can run it must be settled before the
// call through the pointer.
PartsForm form(PhasePartLanes lanes) {
    switch (lanes) {
        case PhasePartLanes::Four: return parts_four;
        case PhasePartLanes::Eight: return parts_eight;
        case PhasePartLanes::Sixteen: return parts_sixteen;
    }
    // Reached only by a value that is none of the enumerators; the four-lane form needs no AVX.
    return parts_four;
}

// Tries the widest first, so the order of the list decides the choice.
PhasePartLanes widest_lanes() {
    for (const PhasePartLanes lanes : {PhasePartLanes::Sixteen, PhasePartLanes::Eight}) {
        if (phase_part_lanes_available(lanes)) return lanes;
    }
    return PhasePartLanes::Four;
}

}  // namespace

// The layout serves all three forms: the sixteen-lane one loads each array whole, the eight-lane
// one loads a channel's 8 lanes, and the four-lane one reads a single lane per channel.
SplitParts split_parts(float own_left, float own_right, float next_left, float next_right) {
    SplitParts parts;
    std::fill_n(parts.own.begin(), kPhases, own_left);
    std::fill_n(parts.own.begin() + kPhases, kPhases, own_right);
    std::fill_n(parts.next.begin(), kPhases, next_left);
    std::fill_n(parts.next.begin() + kPhases, kPhases, next_right);
    return parts;
}

bool phase_part_lanes_available(PhasePartLanes lanes) {
    switch (lanes) {
        case PhasePartLanes::Four: return true;
        case PhasePartLanes::Eight: return processor_features().avx;
        case PhasePartLanes::Sixteen: return processor_features().avx512f;
    }
    return false;
}

void sum_phase_parts_with(PhasePartLanes lanes, const float* kernel, const SplitParts* taps, int count, int split,
                          PhaseParts& out) {
    // Running a form the processor lacks would stop the program with an illegal instruction.
    VELTRANE_CHECK(phase_part_lanes_available(lanes));
    VELTRANE_CHECK(count >= 0 && count <= kTaps);
    // Both ends are valid: 0 puts every tap in the current block, `count` puts every tap in the
    // previous one.
    VELTRANE_CHECK(split >= 0 && split <= count);
    form(lanes)(kernel, taps, count, split, out);
}

// Chosen when the library loads, so the audio thread never meets a first-use guard (and its lock) here.
const PartsForm widest_form = form(widest_lanes());

// Takes `count` and `split` as given, unlike sum_phase_parts_with, so the caller must keep 0 ≤
// split ≤ count ≤ 129. It also has to run after this unit's static initialisers, which set the
// pointer.
void sum_phase_parts(const float* kernel, const SplitParts* taps, int count, int split, PhaseParts& out) {
    widest_form(kernel, taps, count, split, out);
}

}  // namespace veltrane
