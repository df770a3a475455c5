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

#include "core/audio/wav/wav_writer.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/reporter_write_progress.h"
#include "engine/service/offline_render.h"
#include "engine/service/track_loading.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Returns what the command prints, newline included, which is why the expected strings below end
// in \n. A pipe that cannot be opened gives an empty string, which then fails the comparison.
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

TEST(ExportEndToEnd, FlacThroughTheChainToA24BitWav) {
    const fs::path dir = fs::temp_directory_path() / "veltrane_export_end_to_end";
    // Clears what an aborted run may have left, since the clean-up at the end is skipped when an
    // ASSERT fails.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string source = (dir / "source.flac").string();
    const std::string exported = (dir / "export.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 24 " + source + " synth 6 pinknoise vol 0.3").c_str()), 0);

    const auto track = load_audio_track(source);
    ASSERT_TRUE(track.ok());
    ASSERT_EQ((*track)->frames(), 6u * 44100u);

    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    const auto rendered = render_track_offline(**track, factory_preset_patches()[0], reporter);
    ASSERT_TRUE(rendered.ok());
    const Track& out = *rendered->track;
    // The writer reports through the same reporter as the render, so both stages feed record,
    // which has to stand at 1.0 once the file is written.
    ReporterWriteProgress progress(reporter);
    const AudioBuffer buffer{ChannelLayout::stereo(), {out.samples().begin(), out.samples().end()}, out.rate(), false};
    ASSERT_EQ(write_wav_file(progress, exported, buffer, WavFormat::Pcm24), kWavWritten);
    EXPECT_EQ(record.progress(), 1.0f);

    // 6 s at 44100 Hz are 264600 frames, so the chain may neither lengthen nor shorten the track.
    EXPECT_EQ(command_output("soxi -s " + exported), "264600\n");
    EXPECT_EQ(command_output("soxi -r " + exported), "44100\n");
    EXPECT_EQ(command_output("soxi -b " + exported), "24\n");
    EXPECT_EQ(command_output("soxi -c " + exported), "2\n");

    // Reads the exported file back through sox as bare interleaved floats of 4 bytes: 264600
    // frames * 2 channels make 2116800 bytes.
    const std::string raw = (dir / "export.f32").string();
    ASSERT_EQ(std::system(("sox " + exported + " -t f32 " + raw).c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<float> samples(bytes.str().size() / 4);
    std::memcpy(samples.data(), bytes.str().data(), samples.size() * 4);
    ebur128_state* meter = ebur128_init(2, 44100, EBUR128_MODE_I);
    ebur128_add_frames_float(meter, samples.data(), samples.size() / 2);
    double integrated = 0.0;
    ebur128_loudness_global(meter, &integrated);
    ebur128_destroy(&meter);
    // The loudness measured on the finished file must match what the renderer reported, to within
    // 0.1.
    EXPECT_NEAR(integrated, rendered->snapshot.integrated, 0.1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace veltrane
