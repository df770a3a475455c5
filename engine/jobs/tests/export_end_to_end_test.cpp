// The export road from a file on disk to a WAV on disk, checked with outside tools: sox makes the source and
// reads the result, libebur128 measures it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <ebur128.h>

#include "base/test_support/scratch_folder.h"
#include "core/audio/wav/wav_writer.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/reporter_write_progress.h"
#include "engine/jobs/offline_render.h"
#include "engine/tracks/track_loading.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Collects what the command prints to standard output, including the final newline, which is why
// the expected strings below end in one. Lines longer than the buffer arrive in several pieces and
// are joined. A pipe that cannot be opened gives an empty string.
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

std::string exported_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Exports one source twice, in pieces and from a whole render, and requires identical files before
// the outside tools look at the result. The order matters: each step reads a file that an earlier
// one wrote, so the preparations are fatal assertions.
TEST(ExportEndToEnd, FlacThroughTheChainToA24BitWav) {
    const test::ScratchFolder folder("export-end-to-end");
    const fs::path& dir = folder.path();
    const std::string source = (dir / "source.flac").string();
    const std::string exported = (dir / "export.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 24 " + source + " synth 6 pinknoise vol 0.3").c_str()), 0);

    const auto track = load_audio_track(source);
    ASSERT_TRUE(track.ok());
    // 6 s at 44100 Hz are 264600 frames, the same count soxi must report for the export: the chain
    // may neither add nor drop any, such as a delayed tail.
    ASSERT_EQ((*track)->frames(), 6u * 44100u);

    // The export as the job runs it: rendered and written a piece at a time.
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    const auto streamed = export_track_to_wav(**track, factory_preset_patches()[0], exported, WavFormat::Pcm24, reporter);
    ASSERT_TRUE(streamed.ok()) << streamed.error().detail;
    EXPECT_EQ(record.progress(), 1.0f);

    // Byte for byte the file written from the whole render at once, with the same measurements.
    const std::string whole = (dir / "whole.wav").string();
    // A second record, so the first export's finished progress does not carry over into this
    // render.
    JobProgress whole_record{WakeHandle{}};
    ProgressReporter whole_reporter(whole_record);
    const auto rendered = render_track_offline(**track, factory_preset_patches()[0], whole_reporter);
    ASSERT_TRUE(rendered.ok());
    const Track& out = *rendered->track;
    ReporterWriteProgress progress(whole_reporter);
    const AudioBuffer buffer{ChannelLayout::stereo(), {out.samples().begin(), out.samples().end()}, out.rate(), false};
    ASSERT_EQ(write_wav_file(progress, whole, buffer, WavFormat::Pcm24), kWavWritten);
    // Compared inside EXPECT_TRUE, so a mismatch prints only the message and not two files of
    // about 1.6 MB.
    EXPECT_TRUE(exported_bytes(exported) == exported_bytes(whole)) << "the pieces' file differs from the whole render's";
    // No tolerance here: the pieces must be measured exactly as the whole render is, whatever the
    // piece boundaries.
    EXPECT_EQ(streamed->integrated, rendered->snapshot.integrated);
    EXPECT_EQ(streamed->true_peak, rendered->snapshot.true_peak);

    EXPECT_EQ(command_output("soxi -s " + exported), "264600\n");
    EXPECT_EQ(command_output("soxi -r " + exported), "44100\n");
    EXPECT_EQ(command_output("soxi -b " + exported), "24\n");
    EXPECT_EQ(command_output("soxi -c " + exported), "2\n");

    const std::string raw = (dir / "export.f32").string();
    // Raw output has no header, so the whole file is samples: 264600 frames * 2 channels * 4 bytes
    // = 2116800 bytes, or 529200 floats.
    ASSERT_EQ(std::system(("sox " + exported + " -t f32 " + raw).c_str()), 0);
    const std::string bytes = exported_bytes(raw);
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    // The rate has to match the file, because the meter's weighting filter and time windows are
    // derived from it.
    ebur128_state* meter = ebur128_init(2, 44100, EBUR128_MODE_I);
    ebur128_add_frames_float(meter, samples.data(), samples.size() / 2);
    double integrated = 0.0;
    ebur128_loudness_global(meter, &integrated);
    ebur128_destroy(&meter);
    // The meter reads samples already rounded to 24 bits, so this one is compared with a tolerance
    // of 0.1.
    EXPECT_NEAR(integrated, streamed->integrated, 0.1);
}

}  // namespace
}  // namespace veltrane
