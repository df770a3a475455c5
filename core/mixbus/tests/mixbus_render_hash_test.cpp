// Guards the exact output of the chain while its arithmetic is reorganised for speed: every output sample
// and a meter snapshot every 997 frames, hashed, for 24 factory presets (one in three, every style) on loud
// and on mastered-like material, with a meter reset, a glide to the next preset and the loudness match
// switched on for odd presets. Any change in one bit of one sample changes a hash; a change the chain is
// meant to make must come with new values here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>

#include "core/mixbus/factory_presets.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using test::Frames;

constexpr uint32_t kHashedRate = 48000;
constexpr int kHashedFrames = 36000;
constexpr int kPresetStride = 3;
constexpr int kHashedPresets = kFactoryPresetCount / kPresetStride;

struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    template <typename T>
    void add(const T& item) {
        std::array<unsigned char, sizeof(T)> bytes;
        std::memcpy(bytes.data(), &item, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 0x100000001b3ull;
    }
};

// Noise near −10 dBFS RMS over low tones: the limiter works in most blocks.
Frames loud() {
    return test::mixed(test::noise_at(kHashedFrames, 11, -12.0),
                       test::sine(kHashedFrames, kHashedRate, 55.0, 0.3f, 0.8f));
}

// A quieter bed with a decaying kick every half second: the limiter works on the loudest moments only.
Frames mastered() {
    Frames out = test::noise_at(kHashedFrames, 12, -24.0);
    for (int n = 0; n < kHashedFrames; ++n) {
        const double beat = (n % (kHashedRate / 2)) / static_cast<double>(kHashedRate);
        const double kick = 0.6 * std::exp(-beat * 18.0) * std::sin(2 * std::numbers::pi * 60.0 * beat);
        out[n] = {out[n].left + static_cast<float>(kick), out[n].right + static_cast<float>(kick)};
    }
    return out;
}

// Frame by frame, or through the block calls in blocks of assorted lengths (cut at the events and the
// snapshots, so both hash the same sequence).
enum class Calls { Frames, Blocks };

uint64_t render_hash(int preset, const Frames& input, Calls calls) {
    constexpr std::array<int, 6> kBlockLengths = {1, 7, 64, 300, 13, 8};
    const auto& presets = factory_preset_patches();
    MixbusProcessor p = create_mixbus_processor(kHashedRate, presets[preset]);
    set_monitoring(p, preset % 2 == 1, ListenMode::Stereo);
    Fnv1a hash;
    Frames out(input.size());
    int n = 0;
    for (size_t block = 0; n < kHashedFrames; ++block) {
        if (n == kHashedFrames / 3) reset_meters(p);
        if (n == kHashedFrames / 2) set_target_patch(p, presets[(preset + 1) % kFactoryPresetCount]);
        int end = calls == Calls::Frames ? n + 1 : n + kBlockLengths[block % kBlockLengths.size()];
        end = std::min(end, (n + 996) / 997 * 997 + 1);  // up to the next snapshot
        for (const int event : {kHashedFrames / 3, kHashedFrames / 2}) {
            if (n < event) end = std::min(end, event);
        }
        end = std::min(end, kHashedFrames);
        const std::span<const StereoFrame> frames(input.data() + n, static_cast<size_t>(end - n));
        if (calls == Calls::Frames) {
            out[n] = process_monitored_frame(p, input[n]);
        } else {
            process_monitored_block(p, frames, std::span(out).subspan(static_cast<size_t>(n)));
        }
        for (; n < end; ++n) hash.add(out[n]);
        if ((end - 1) % 997 == 0) hash.add(meter_snapshot(p));
    }
    hash.add(finish_and_measure(p));
    return hash.value;
}

// Recorded from the chain before its speed work; the values are those of this machine's libm and
// standard library (the materials' sines and noise), which the build targets.
constexpr std::array<std::array<uint64_t, 2>, kHashedPresets> kExpected = {{
    {{0xcce3ae49e77eb43cull, 0xc7e920c3b60e849dull}},
    {{0x24977e56c234a62full, 0x25e2c6f955580d8bull}},
    {{0xb413a5b12fc89913ull, 0x6d9a007ba3df6867ull}},
    {{0xf819ca4655dbfe93ull, 0x84622ae8762d32fdull}},
    {{0x76b861c7ce5a167bull, 0x59dc06d93f062636ull}},
    {{0xddb3661034841278ull, 0x25cca22c2d073056ull}},
    {{0x4ecab49537acca10ull, 0xf71daa56311831a8ull}},
    {{0xd69dcfc589f429cbull, 0x5b8b8983bb33e507ull}},
    {{0xc0686bded3dc36c5ull, 0x95a5f9ce0e465f8cull}},
    {{0xabab22f39af59307ull, 0xb57fad67f766b7abull}},
    {{0xc293c1741616c277ull, 0x83dc0e702ba743eeull}},
    {{0x2bf7829dadf7752cull, 0x8c7bd61c339d6dfcull}},
    {{0xc123badcbf6ca247ull, 0x446e8ea4cfab7b3aull}},
    {{0x73d5147648b5a82cull, 0x0be30eebfdb64e8bull}},
    {{0xb64705df2c50334cull, 0x54307abfaca86422ull}},
    {{0xaabbfe8f03d495dfull, 0x95ffd26040513acaull}},
    {{0xc79ac066b9281d7eull, 0xefb4387443583eb2ull}},
    {{0xd187feb24ec261acull, 0x06788fa8d3dd7097ull}},
    {{0x79862ed4ff690dadull, 0x106fb8db92f8f004ull}},
    {{0xa1815afff44afd05ull, 0xe2bd97bf3df431a0ull}},
    {{0xea8df58ecbc5729full, 0x7b92ec76a6c1733eull}},
    {{0x14fd777f1c78b111ull, 0xc589d4bc62e4a094ull}},
    {{0x398d688ff0507f50ull, 0xf1c02868da3091f6ull}},
    {{0x636ef1da22c0939dull, 0x2a94d6e67cd0ea93ull}},
}};

TEST(MixbusRenderHash, EveryHashedPresetRendersTheRecordedBitsFrameByFrameAndInBlocks) {
    const Frames materials[2] = {loud(), mastered()};
    for (const Calls calls : {Calls::Frames, Calls::Blocks}) {
        for (int i = 0; i < kHashedPresets; ++i) {
            for (int m = 0; m < 2; ++m) {
                const uint64_t hash = render_hash(i * kPresetStride, materials[m], calls);
                EXPECT_EQ(hash, kExpected[i][m]) << "preset " << i * kPresetStride << (m == 0 ? " loud" : " mastered")
                                                 << (calls == Calls::Frames ? " by frames" : " in blocks");
            }
        }
    }
}

}  // namespace
}  // namespace veltrane
