// The program snapshot cell under concurrent writers and readers; meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "plugin/automation/host_parameters.h"
#include "plugin/automation/program_snapshot_cell.h"

namespace veltrane::plugin {
namespace {

// Several threads write to and read from one cell, and each test finds out afterwards or on the
// fly whether an update was torn or lost. The first test writes Programs that can be rebuilt from
// the write number in their two markers, so a reader can check a snapshot without knowing who
// wrote it. The second lets an audio loop publish what it read plus its own changes while host
// edits arrive on another thread, and compares the end state with the edits reported as written.
// There are 72 marker values, 0 to 71, which makes them the digits of the write number.
constexpr int kMarkers = 72;

// A valid Program that tells which write made it: write k carries k in its two markers, and every value and
// the morph are a function of k.
Program program_of_write(int k) {
    Program program;
    for (int slot = 0; slot < 2; ++slot) {
        Patch patch = default_patch();
        // Values run in steps of 1/60 from 0 to 1: write 1, id 2, scene A gives 13 / 60. The slot
        // shifts them by one step, so swapped scenes do not compare equal.
        for (int id = 0; id < kParamCount; ++id)
            set_patch_value_normalized(patch, static_cast<ParamId>(id), static_cast<float>((k * 7 + id * 3 + slot) % 61) / 60.0f);
        // The write number is split in base 72: write 100 puts 28 in scene A and 1 in scene B. Two
        // digits reach 5183, enough for the 4500 writes used below.
        program.scenes[slot] = {patch, static_cast<std::uint8_t>(slot == 0 ? k % kMarkers : k / kMarkers)};
    }
    program.morph = static_cast<float>(k % 11) / 10.0f;
    program.selected = k % 2 == 0 ? SceneSlot::A : SceneSlot::B;
    return program;
}

int write_of(const Program& program) {
    // With a marker missing there is no write number, and the reader counts the -1 as torn.
    if (!program.scenes[0].preset || !program.scenes[1].preset) return -1;
    return *program.scenes[0].preset + kMarkers * *program.scenes[1].preset;
}

TEST(ProgramSnapshotThreads, ReadersSeeOnlyWholeProgramsFromOneWrite) {
    constexpr int kWriters = 3;
    constexpr int kWritesEach = 1500;
    ProgramSnapshotCell cell;
    ASSERT_TRUE(store_program_snapshot(cell, program_of_write(0)));
    std::atomic<int> writers_left{kWriters};

    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < kWritesEach; ++i) {
                // The writers take interleaved numbers, writer 0 using 1, 4, 7 and so on, so no
                // two writes share one. 0 is the Program stored before the threads start.
                const int k = 1 + w + kWriters * i;
                if (i % 2 == 0) {
                    // An unconditional store must get through under contention, while the
                    // conditional write below may lose to another writer, so its result is not
                    // checked.
                    EXPECT_TRUE(store_program_snapshot(cell, program_of_write(k)));
                } else {
                    const ProgramSnapshot seen = read_program_snapshot(cell);
                    write_program_snapshot(cell, seen.generation, program_of_write(k));
                }
            }
            writers_left.fetch_sub(1);
        });
    }
    std::atomic<int> torn{0};
    std::atomic<int> backwards{0};
    // One reader uses the call that may come back empty, the other the call that waits for a whole
    // snapshot.
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&, r] {
            std::uint64_t last = 0;
            while (writers_left.load() > 0) {
                const std::optional<ProgramSnapshot> snapshot =
                    r == 0 ? try_read_program_snapshot(cell) : std::optional(read_program_snapshot(cell));
                if (!snapshot) continue;
                // An equal generation is fine, since a reader may see the same snapshot twice.
                if (snapshot->generation % 2 != 0 || snapshot->generation < last) backwards.fetch_add(1);
                last = snapshot->generation;
                const int k = write_of(snapshot->program);
                // If the markers come from one write and other fields from another, the Program
                // rebuilt from the markers does not match.
                if (k < 0 || !(snapshot->program == program_of_write(k))) torn.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
}

// The audio thread publishes the automation it applied with the generation it read; the UI thread's host edits
// of other ids, once reported as written, must survive those publications.
TEST(ProgramSnapshotThreads, AudioPublicationsNeverLoseReportedHostEdits) {
    constexpr int kEdits = 3000;
    constexpr std::array<ParamId, 3> kAudioIds = {ParamId::Bass, ParamId::Body, ParamId::Presence};
    constexpr std::array<ParamId, 3> kHostIds = {ParamId::Drive, ParamId::Width, ParamId::Gain};
    ProgramSnapshotCell cell;
    std::atomic<bool> done{false};
    std::array<float, kHostIds.size()> last_written{};
    // The defaults stand in until an edit succeeds, so an id whose edits were all refused is still
    // compared correctly.
    for (std::size_t i = 0; i < kHostIds.size(); ++i) last_written[i] = param_spec(kHostIds[i]).default_value;

    std::thread audio([&] {
        int step = 0;
        while (!done.load()) {
            const std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(cell);
            if (!snapshot) continue;
            Program program = snapshot->program;
            for (ParamId id : kAudioIds)
                apply_normalized_parameter(index_of(id), program, static_cast<float>(step % 17) - 8.0f);
            // If a host edit lands after the read, the generation has moved on and this write
            // fails, so the older values never cover the edit. The loop then starts again from the
            // newer Program.
            write_program_snapshot(cell, snapshot->generation, program);
            ++step;
        }
    });
    for (int e = 0; e < kEdits; ++e) {
        const std::size_t which = static_cast<std::size_t>(e) % kHostIds.size();
        const ParamSpec& spec = param_spec(kHostIds[which]);
        const float value = denormalize_parameter(spec, static_cast<float>(e % 97) / 96.0f);
        // Only edits reported as written are recorded; a refused one may leave the previous value
        // in place. Edits of the same id lie at least 3/96 of the range apart, far more than the
        // difference that counts as the same value.
        if (write_host_edit(cell, index_of(kHostIds[which]), value)) last_written[which] = value;
    }
    // The audio loop ends only on this flag, so it must be set before the join.
    done.store(true);
    audio.join();

    // Scene A is the selected one from the start and nothing here moves the blend, so both
    // threads' edits go to it.
    const Patch patch = read_program_snapshot(cell).program.scenes[0].patch;
    for (std::size_t i = 0; i < kHostIds.size(); ++i) EXPECT_EQ(patch_value(patch, kHostIds[i]), last_written[i]);
}

}  // namespace
}  // namespace veltrane::plugin
