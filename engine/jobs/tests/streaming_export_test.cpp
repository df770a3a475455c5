// The export streams: its output is rendered and written a piece at a time, so it holds no second copy of
// the track, and a write that fails ends it at once, naming the file and the cause, with nothing left.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/test_support/scratch_folder.h"
#include "core/mixbus/factory_presets.h"
#include "engine/jobs/offline_render.h"
#include "platform/files/file_ops.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

SharedTrack streaming_noise(std::size_t frames) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(48000, std::move(samples)).value();
}

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// This process's resident memory now and at its peak since the peak was last reset, in bytes (Linux).
struct ResidentMemory {
    std::size_t now = 0;
    std::size_t peak = 0;
};
ResidentMemory resident_memory() {
    std::ifstream status("/proc/self/status");
    ResidentMemory memory;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) memory.now = std::stoull(line.substr(6)) * 1024;
        if (line.starts_with("VmHWM:")) memory.peak = std::stoull(line.substr(6)) * 1024;
    }
    return memory;
}

// Writes that fail with "No space left on device" once `budget` bytes have gone through, counting each one
// tried after the first failure.
std::atomic<std::size_t> g_write_budget{0};
std::atomic<int> g_writes_after_failure{-1};
ssize_t write_until_full(int fd, const void* data, size_t size) {
    if (g_writes_after_failure.load() >= 0 || size > g_write_budget.load()) {
        ++g_writes_after_failure;
        errno = ENOSPC;
        return -1;
    }
    g_write_budget -= size;
    return system_file_ops().write(fd, data, size);
}

TEST(StreamingExport, AFailedWriteEndsTheExportAtOnceNamingTheFileAndTheCause) {
    const test::ScratchFolder folder("streaming-export");
    const std::string path = (folder / "Mix ünd Master.wav").string();
    const SharedTrack track = streaming_noise(48000 * 40);
    FileOps full = system_file_ops();
    full.write = write_until_full;
    g_write_budget = 1 << 20;
    g_writes_after_failure = -1;
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    Result<MeterSnapshot, ExportFailure> exported = fail(ExportFailure{EngineError::Invalid, {}});
    {
        const ScopedFileOps scoped(full);
        exported = export_track_to_wav(*track, factory_preset_patches()[0], path, WavFormat::Pcm24, reporter);
    }
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.error().error, EngineError::Write);
    EXPECT_EQ(exported.error().detail, "write " + path + ": No space left on device");
    EXPECT_EQ(g_writes_after_failure.load(), 0) << "no write is tried after the first that failed";
    // One MiB of a 40-s 24-bit stereo export is about 9 % of it: the render stopped there, not at the end.
    EXPECT_LT(record.progress(), 0.2f);
    EXPECT_TRUE(folder_entries(folder.path()).empty()) << "no file and no temporary file left";
}

// The acceptance check of a full disk, on a real one: a 1 MiB tmpfs (mounting needs root; CI runs as root).
TEST(StreamingExport, AFullFileSystemFailsTheExportAndLeavesNothing) {
    const test::ScratchFolder folder("streaming-export-disk");
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a 1 MiB tmpfs here (needs root): " << std::strerror(errno);
    const SharedTrack track = streaming_noise(48000 * 40);
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    const auto exported =
        export_track_to_wav(*track, factory_preset_patches()[0], (disk / "mix.wav").string(), WavFormat::Pcm24, reporter);
    const std::vector<std::string> left = folder_entries(disk);
    ::umount(disk.c_str());
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.error().error, EngineError::Write);
    EXPECT_NE(exported.error().detail.find("No space left on device"), std::string::npos) << exported.error().detail;
    EXPECT_LT(record.progress(), 0.2f) << "ended at the first failed write";
    EXPECT_TRUE(left.empty());
}

// A three-minute track is 66 MiB of samples; the export of the whole render held it twice more.
TEST(StreamingExport, PeakMemoryStaysWellUnderACopyOfTheTrack) {
    const test::ScratchFolder folder("streaming-export-memory");
    const SharedTrack track = streaming_noise(48000 * 180);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // resets the peak resident size to the present one
    reset.close();
    if (!reset) GTEST_SKIP() << "the peak resident size cannot be reset here";
    const ResidentMemory before = resident_memory();
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    const auto exported =
        export_track_to_wav(*track, factory_preset_patches()[0], (folder / "mix.wav").string(), WavFormat::Pcm16, reporter);
    ASSERT_TRUE(exported.ok());
    const ResidentMemory after = resident_memory();
    RecordProperty("peak_bytes_above_the_loaded_track", std::to_string(after.peak - before.now));
    EXPECT_LT(after.peak - before.now, std::size_t{64} << 20) << "of a " << track->samples().size_bytes() << "-byte track";
    EXPECT_EQ(fs::file_size(folder / "mix.wav"), 44u + 48000u * 180u * 4u);
}

}  // namespace
}  // namespace veltrane
