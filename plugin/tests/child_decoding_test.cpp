// The bundle's decoder program against the decoder the program links: the same audio and the same errors.
#include "plugin/decoding/child_decoding.h"

#include <gtest/gtest.h>

#include "core/audio/decode/decode_audio_source.h"
#include "engine/tracks/track_loading.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin {
namespace {

// Decodes the same fixtures through the decoder program in the built bundle and through the linked
// decode_audio_source, and requires the same outcome from both, failures included. Two further
// tests fix the error kind for a limit exceeded in the child process and for a program path that
// does not exist. The program is looked up in the directory of the bundle's library.
std::filesystem::path bundled_decoder() {
    return test_host::bundle_library_path(test_host::built_bundle()).parent_path() / kDecoderProgramName;
}

// VELTRANE_SOURCE_DIR has to expand to a string literal, because it is joined to the path by
// literal concatenation.
std::string audio_fixture(const std::string& name) { return VELTRANE_SOURCE_DIR "/tests/fixtures/audio/" + name; }

TEST(ChildDecoding, TheBundledProgramDecodesAsTheLinkedDecoderDoes) {
    const DecodeLimits limits = track_decode_limits();
    for (const std::string name : {"ramp_s24_stereo.flac", "ramp_f32_mono.wav", "ramp_s16_stereo_alac.m4a",
                                   "no_audio_track.m4a", "no-such-file.wav"}) {
        SCOPED_TRACE(name);
        const auto in_child = decode_in_child_process(bundled_decoder(), audio_fixture(name), limits);
        const auto linked = decode_audio_source(audio_fixture(name), limits);
        // Must stop the test on a mismatch: the branches below choose by linked.ok() alone and
        // then read the same side of in_child.
        ASSERT_EQ(in_child.ok(), linked.ok());
        if (linked.ok()) {
            EXPECT_EQ(in_child->layout, linked->layout);
            EXPECT_EQ(in_child->sample_rate, linked->sample_rate);
            EXPECT_EQ(in_child->samples, linked->samples);
            // Two empty buffers would also compare equal, so samples are required as well.
            EXPECT_FALSE(in_child->samples.empty());
        } else {
            EXPECT_EQ(in_child.error().kind, linked.error().kind);
            // The text is compared besides the kind, so details lost on the way out of the child
            // process show up.
            EXPECT_EQ(describe(in_child.error()), describe(linked.error()));
        }
    }
}

TEST(ChildDecoding, LimitsApplyInTheProgram) {
    DecodeLimits limits = track_decode_limits();
    limits.max_channels = 1;
    // The limit is set only in this process, so LimitExceeded can come back only if the limits
    // travel to the program with the request.
    const auto answer = decode_in_child_process(bundled_decoder(), audio_fixture("ramp_s16_stereo.wav"), limits);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().kind, DecodeErrorKind::LimitExceeded);
}

TEST(ChildDecoding, AMissingProgramIsAnIoError) {
    const auto answer = decode_in_child_process("/nonexistent/veltrane-decoder", audio_fixture("ramp_f32_mono.wav"),
                                                track_decode_limits());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().kind, DecodeErrorKind::Io);
}

}  // namespace
}  // namespace veltrane::plugin
