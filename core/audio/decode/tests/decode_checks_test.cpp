/*
 * Checks the limit and parameter tests that run before any audio is decoded. The valid limits from
 * one helper are the base: a test spoils one field, or lowers one limit, and expects one exact
 * message. Declared parameters go through a second helper that turns a result into plain text, so
 * a row shows both that a check fired and which one fired first. The last tests push the
 * arithmetic past 64 bits and pin how the 128-bit numbers are printed.
 */
#include "core/audio/decode/decode_checks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace veltrane {
namespace {

constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// The values are positional: bytes, channels, seconds, frames, samples, lowest rate, highest rate.
// 144,000,000 samples are exactly 72,000,000 stereo frames. An hour at 8 kHz is only 28,800,000
// frames, so at low rates the duration limit binds before the frame limit.
DecodeLimits check_track_limits() { return {1ull << 30, 2, 3600, 72'000'000, 144'000'000, 8000, 384'000}; }

TEST(DecodeChecks, LimitsMustBeSetAndOrdered) {
    const std::string bad = "audio decode limits must be non-zero and have an ordered sample-rate range";
    std::vector<std::pair<std::string, DecodeLimits>> cases;
    // Each case starts from a fresh valid copy and changes it through the callback, so only that
    // change can cause the refusal.
    auto with = [&](std::string name, auto change) {
        DecodeLimits limits = check_track_limits();
        change(limits);
        cases.emplace_back(std::move(name), limits);
    };
    with("no byte limit", [](DecodeLimits& l) { l.max_encoded_bytes = 0; });
    with("no channel limit", [](DecodeLimits& l) { l.max_channels = 0; });
    with("no duration limit", [](DecodeLimits& l) { l.max_duration_seconds = 0; });
    with("no frame limit", [](DecodeLimits& l) { l.max_frames = 0; });
    with("no sample limit", [](DecodeLimits& l) { l.max_samples = 0; });
    with("zero minimum rate", [](DecodeLimits& l) { l.min_sample_rate = 0; });
    with("rates out of order", [](DecodeLimits& l) { l.min_sample_rate = 48001, l.max_sample_rate = 48000; });
    for (const auto& [name, limits] : cases) {
        const auto result = check_decode_limits(limits);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().kind, DecodeErrorKind::Invalid) << name;
        EXPECT_EQ(result.error().text, bad) << name;
    }
    DecodeLimits one_rate = check_track_limits();
    // Equal bounds count as ordered, and 1 is the smallest rate that is not zero.
    one_rate.min_sample_rate = one_rate.max_sample_rate = 1;
    EXPECT_TRUE(check_decode_limits(one_rate));
    EXPECT_TRUE(check_decode_limits(check_track_limits()));
}

std::string declared_text(const DeclaredParameters& declared, const DecodeLimits& limits = check_track_limits()) {
    const auto result = check_declared_parameters(declared, limits);
    return result ? "ok" : describe(result.error());
}

TEST(DecodeChecks, DeclaredParametersInOrder) {
    struct Case {
        std::string name;
        // Holds rate, channels, frames and frames per packet in that order; an empty {} leaves a
        // value undeclared, and checks that need it are skipped.
        DeclaredParameters declared;
        std::string expected;
    };
    // Rows with two faults fix the order: rate 1 with no channels reports the rate. At 48 kHz an
    // hour is 172,800,000 frames, so 72,000,001 breaks only the frame limit.
    const std::vector<Case> cases = {
        {"nothing declared", {}, "ok"},
        {"rate at the bounds", {8000, 2, 8000 * 3600, 4096}, "ok"},
        {"rate below", {7999, 2, 1, 1}, "decoded sample rate 7999 Hz is outside 8000..=384000 Hz"},
        {"rate above", {384'001, 2, 1, 1}, "decoded sample rate 384001 Hz is outside 8000..=384000 Hz"},
        {"rate before channels", {1, 0, 1, 1}, "decoded sample rate 1 Hz is outside 8000..=384000 Hz"},
        {"no channels", {44100, 0, {}, {}}, "decoded audio contains no channels"},
        {"six channels", {44100, 6, {}, {}}, "decoded channel count: 6 exceeds the limit of 2"},
        {"frames over the frame limit before the duration",
         {48000, 2, 72'000'001, {}}, "decoded frame count: 72000001 exceeds the limit of 72000000"},
        {"8 kHz over the duration", {8000, 2, 28'800'001, {}},
         "decoded duration frame count: 28800001 exceeds the limit of 28800000"},
        {"duration needs a declared rate", {{}, 2, 71'000'000, {}}, "ok"},
        {"samples at the sample limit", {384'000, 2, 72'000'000, {}}, "ok"},
        {"frames per packet checked like the total", {44100, 2, 100, 72'000'001},
         "decoded frame count: 72000001 exceeds the limit of 72000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(declared_text(c.declared), c.expected) << c.name;

    DecodeLimits few_samples = check_track_limits();
    few_samples.max_samples = 1000;
    // 501 frames of 2 channels make 1002 samples. Without a channel count there is no product to
    // check, so the same 501 frames pass below.
    EXPECT_EQ(declared_text({44100, 2, 501, {}}, few_samples), "decoded sample count: 1002 exceeds the limit of 1000");
    EXPECT_EQ(declared_text({44100, {}, 501, {}}, few_samples), "ok");
}

TEST(DecodeChecks, SampleCountOverflowIsReportedAsExceeded) {
    DecodeLimits limits{kU64Max, kU64Max, kU64Max, kU64Max, kU64Max, 1, 384'000};
    const auto result = check_declared_parameters({{}, kU64Max, kU64Max, {}}, limits);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text, "decoded sample count");
    // Widening the first factor makes the product 128 bits wide; (2^64 - 1)^2 still fits, so the
    // error can carry the exact count.
    EXPECT_EQ(result.error().actual, u128{kU64Max} * kU64Max);
    // A duration product that overflows is no limit at all.
    EXPECT_EQ(duration_frame_limit(384'000, limits), std::nullopt);
    // The frame count equals its limit, which is allowed, and with no channels declared there is
    // no sample product.
    EXPECT_TRUE(check_declared_parameters({384'000, {}, kU64Max, {}}, limits));
}

TEST(DecodeError, DescribesLimitsWithTheirNumbers) {
    const u128 big = u128{1} << 100;
    EXPECT_EQ(describe(DecodeError::limit_exceeded("decoded sample count", big, 7)),
              "decoded sample count: 1267650600228229401496703205376 exceeds the limit of 7");
    EXPECT_EQ(describe(DecodeError::allocation_failed("decoded audio samples", 64)),
              "decoded audio samples: could not allocate 64 bytes");
    EXPECT_EQ(format_u128(0), "0");
}

}  // namespace
}  // namespace veltrane
