/*
 * Checks that a decode answer survives the trip through a pipe, and that the arguments for a
 * decode request parse back to the same values. The helpers encoded() and decoded() each run one
 * half of the trip over a pipe of their own, with a plain string between them. That lets the tests
 * cut, extend or alter the bytes before they are read back.
 */
#include "core/audio/decode/decode_answer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

// Eight channels leave room for the three-channel buffer in the first test.
DecodeLimits answer_limits() { return {1ull << 30, 8, 3600, 72'000'000, 144'000'000, 8000, 384'000}; }

// The bytes write_decode_answer gives for `answer`.
std::string encoded(const Result<AudioBuffer, DecodeError>& answer) {
    // The whole answer is written before anything is read, so it has to fit in the pipe's buffer
    // or the write would block. The write end is closed before the loop, since read() reports the
    // end of the data only once no writer is left.
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    EXPECT_TRUE(write_decode_answer(ends[1], answer));
    ::close(ends[1]);
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(got));
    ::close(ends[0]);
    return bytes;
}

// What read_decode_answer makes of `bytes` (small enough for the pipe's buffer).
Result<AudioBuffer, DecodeError> decoded(const std::string& bytes, const DecodeLimits& limits = answer_limits()) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // With every byte written and the write end then closed, a cut answer meets the end of the
    // data instead of waiting for more.
    EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    auto answer = read_decode_answer(ends[0], limits);
    ::close(ends[0]);
    return answer;
}

TEST(DecodeAnswer, AudioAndErrorsComeBackAsTheyWere) {
    // The cases cover interleaved stereo, planar audio with more than two channels, and a buffer
    // with no samples at all.
    for (const AudioBuffer& buffer : {AudioBuffer{ChannelLayout::stereo(), {0.5f, -0.25f, 1.0f, -1.0f}, 48'000, false},
                                      AudioBuffer{ChannelLayout::multi(3), {1, 2, 3, 4, 5, 6}, 44'100, true},
                                      AudioBuffer{ChannelLayout::mono(), {}, 8'000, false}}) {
        const auto back = decoded(encoded(buffer));
        ASSERT_TRUE(back.ok()) << describe(back.error());
        EXPECT_EQ(back->layout, buffer.layout);
        EXPECT_EQ(back->samples, buffer.samples);
        EXPECT_EQ(back->sample_rate, buffer.sample_rate);
        EXPECT_EQ(back->planar, buffer.planar);
    }
    // 2^100 needs more than 64 bits, so a size narrowed on the way would come back different.
    const u128 huge = u128{1} << 100;
    // Between them these errors fill the numbers, the text and the I/O part, and every field is
    // compared below whichever kind it is.
    for (const DecodeError& error : {DecodeError::limit_exceeded("decoded channel count", 6, 2),
                                     DecodeError::allocation_failed("samples", huge),
                                     DecodeError::malformed("invalid or truncated AIFF chunk"),
                                     DecodeError::from_io(IoError{IoErrorKind::NotFound, 2, "no such file: /a b"})}) {
        const auto back = decoded(encoded(fail(error)));
        ASSERT_FALSE(back.ok());
        EXPECT_EQ(back.error().kind, error.kind);
        EXPECT_EQ(back.error().text, error.text);
        EXPECT_TRUE(back.error().actual == error.actual && back.error().limit == error.limit);
        EXPECT_EQ(back.error().io.kind, error.io.kind);
        EXPECT_EQ(back.error().io.os_error, error.io.os_error);
        EXPECT_EQ(back.error().io.message, error.io.message);
        EXPECT_EQ(describe(back.error()), describe(error));
    }
}

// A decoder that dies halfway, or writes something else, gives an error of its own and never a crash.
TEST(DecodeAnswer, CutShortOrForeignAnswersAreErrors) {
    const std::string audio = encoded(AudioBuffer{ChannelLayout::stereo(), {0.5f, -0.25f}, 48'000, false});
    const std::string error = encoded(fail(DecodeError::malformed("broken")));
    for (const std::string& whole : {audio, error}) {
        // Every proper prefix is tried, from no bytes at all to one byte short of the whole, so a
        // cut inside any field is covered.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            const auto back = decoded(whole.substr(0, length));
            ASSERT_FALSE(back.ok());
            EXPECT_EQ(back.error().kind, DecodeErrorKind::Malformed);
            EXPECT_EQ(back.error().text, "the decoder program gave no complete answer");
        }
        EXPECT_FALSE(decoded(whole + "x").ok()) << "bytes after the answer";
    }
    // The length is still right and only the first byte differs, so the error is the one for a
    // malformed answer, not for an incomplete one.
    std::string foreign = audio;
    foreign[0] = 'X';
    EXPECT_EQ(decoded(foreign).error().text, "the decoder program's answer is malformed");
}

// The sample count is checked before memory is spent on it.
TEST(DecodeAnswer, MoreSamplesThanTheLimitsAllowAreRefusedUnread) {
    // 64 samples against a limit of 63 miss by just one, and the error must name both numbers.
    const std::string audio = encoded(AudioBuffer{ChannelLayout::stereo(), std::vector<float>(64, 0.0f), 48'000, false});
    DecodeLimits limits = answer_limits();
    limits.max_samples = 63;
    const auto back = decoded(audio, limits);
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().kind, DecodeErrorKind::LimitExceeded);
    EXPECT_TRUE(back.error().actual == 64 && back.error().limit == 63);
}

TEST(DecodeAnswer, ArgumentsCarryThePathAndEveryLimit) {
    const DecodeLimits limits = answer_limits();
    // The path holds a space and must still come back whole.
    const auto arguments = decode_arguments("/music/a b.flac", limits);
    const auto request = parse_decode_arguments(arguments);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "/music/a b.flac");
    EXPECT_EQ(request->limits.max_encoded_bytes, limits.max_encoded_bytes);
    EXPECT_EQ(request->limits.max_samples, limits.max_samples);
    EXPECT_EQ(request->limits.min_sample_rate, limits.min_sample_rate);
    EXPECT_EQ(request->limits.max_sample_rate, limits.max_sample_rate);

    // A list that lacks just its last argument is refused.
    std::vector<std::string> short_list(arguments.begin(), arguments.end() - 1);
    EXPECT_FALSE(parse_decode_arguments(short_list).has_value());
    // An empty string, a sign, a trailing letter and a number too large for 64 bits: none of them
    // may be taken as a limit.
    for (const std::string bad : {"", "-1", "12x", "99999999999999999999999"}) {
        auto changed = arguments;
        changed[3] = bad;
        EXPECT_FALSE(parse_decode_arguments(changed).has_value()) << bad;
    }
    auto rate_too_high = arguments;
    // This is 2^32, one more than 32 bits can hold. It is a well-formed number, so only a range
    // check can refuse it; cut to 32 bits it would become 0.
    rate_too_high[7] = "4294967296";
    EXPECT_FALSE(parse_decode_arguments(rate_too_high).has_value());
}

}  // namespace
}  // namespace veltrane
