// The program snapshot cell's rules in one thread: first content, generations, refused writes, planted
// headers, a generation held odd, host edits and the absence of allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

#include "base/test_support/allocation_counter.h"
#include "core/mixbus/factory_presets.h"
#include "plugin/automation/host_parameters.h"
#include "plugin/automation/program_snapshot_cell.h"

namespace veltrane::plugin {
namespace {

// A valid Program unlike the default one.
Program edited_program(float drive) {
    Program program = default_program();
    // Drive lands in scene A, the selected one, and 71 is the highest marker a valid Program may
    // hold. Scene B keeps its patch, so a marker need not match the values beside it.
    set_program_value(program, ParamId::Drive, drive);
    program.scenes[1].preset = 71;
    return program;
}

TEST(ProgramSnapshotCell, StartsAtGenerationZeroWithTheDefaultProgram) {
    ProgramSnapshotCell cell;
    const ProgramSnapshot snapshot = read_program_snapshot(cell);
    EXPECT_EQ(snapshot.generation, 0u);
    EXPECT_EQ(snapshot.program, default_program());
    EXPECT_EQ(patch_value(snapshot.program.scenes[0].patch, ParamId::LimiterEnabled), 0.0f);
    EXPECT_FALSE(snapshot.program.scenes[0].preset);
    // Marker 0 names the first factory preset and is not the same as having no marker, which is
    // what scene A has.
    EXPECT_EQ(snapshot.program.scenes[1], (Scene{factory_preset_patches()[0], 0}));
    EXPECT_EQ(snapshot.program.selected, SceneSlot::A);
    EXPECT_EQ(snapshot.program.morph, 0.0f);
}

// The generation is odd while a write is under way and even once it is complete, so a write moves
// it by two. Three writes take it from 0 through 2 and 4 to 6.
TEST(ProgramSnapshotCell, EveryWriteAddsTwo) {
    ProgramSnapshotCell cell;
    EXPECT_TRUE(store_program_snapshot(cell, edited_program(1.0f)));
    // The 2 is the generation the first store left behind; a conditional write goes through only
    // when it names the current one.
    EXPECT_TRUE(write_program_snapshot(cell, 2, edited_program(2.0f)));
    EXPECT_TRUE(store_program_snapshot(cell, edited_program(3.0f)));
    const ProgramSnapshot snapshot = read_program_snapshot(cell);
    EXPECT_EQ(snapshot.generation, 6u);
    EXPECT_EQ(snapshot_generation(cell), 6u);
    EXPECT_EQ(snapshot.program, edited_program(3.0f));
}

TEST(ProgramSnapshotCell, ConditionalWriteNeedsTheCurrentEvenGeneration) {
    ProgramSnapshotCell cell;
    ASSERT_TRUE(store_program_snapshot(cell, edited_program(1.0f)));
    EXPECT_FALSE(write_program_snapshot(cell, 0, edited_program(2.0f))) << "another writer moved past 0";
    EXPECT_FALSE(write_program_snapshot(cell, 3, edited_program(2.0f))) << "odd";
    // The failed writes must leave both the generation and the content of the one successful
    // store.
    const ProgramSnapshot snapshot = read_program_snapshot(cell);
    EXPECT_EQ(snapshot.generation, 2u);
    EXPECT_EQ(snapshot.program, edited_program(1.0f));
}

// Each Program breaks one rule: the morph ends at 1, markers at 71, Drive at 24, and a switch byte
// is 0 or 1. The fields are set directly because the setters clamp.
TEST(ProgramSnapshotCell, InvalidProgramsAreNeverWritten) {
    Program morph_too_far = default_program();
    morph_too_far.morph = 1.5f;
    Program marker_too_high = default_program();
    marker_too_high.scenes[0].preset = 72;
    Program value_out_of_range = default_program();
    value_out_of_range.scenes[1].patch.values[index_of(ParamId::Drive)] = 25.0f;
    Program switch_byte_two = default_program();
    switch_byte_two.scenes[0].patch.switches[0] = 2;

    for (const Program& invalid : {morph_too_far, marker_too_high, value_out_of_range, switch_byte_two}) {
        ProgramSnapshotCell cell;
        EXPECT_FALSE(store_program_snapshot(cell, invalid));
        // Generation 0 is current here, so the conditional write can only be refused for its
        // content. A new cell for each case keeps one failure from affecting the next.
        EXPECT_FALSE(write_program_snapshot(cell, 0, invalid));
        const ProgramSnapshot snapshot = read_program_snapshot(cell);
        EXPECT_EQ(snapshot.generation, 0u);
        EXPECT_EQ(snapshot.program, default_program());
    }
}

// The words go straight into the cell, past the checks of the write functions, and the generation
// stays at an even 0, so the read accepts them and has to repair the content itself. In the header
// the morph's float bits fill the low 32 bits, followed by one byte each for the selection, scene
// A's marker and scene B's marker. A values word holds one parameter, scene A in the low half and
// scene B in the high half.
TEST(ProgramSnapshotCell, PlantedWordsReadAsValidPrograms) {
    ProgramSnapshotCell cell;
    // Markers 255 (none) and 9, selection byte 3 (bit 32 set), morph 0.25.
    cell.header.store(std::bit_cast<std::uint32_t>(0.25f) | std::uint64_t{3} << 32 | std::uint64_t{255} << 40 |
                      std::uint64_t{9} << 48);
    // Scene A's Amount a NaN, scene B's far above its range.
    cell.values[0].store(std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()) |
                         std::uint64_t{std::bit_cast<std::uint32_t>(1000.0f)} << 32);
    const Program program = read_program_snapshot(cell).program;
    EXPECT_FALSE(program.scenes[0].preset);
    EXPECT_EQ(program.scenes[1].preset, 9);
    // Only the lowest bit of the selection byte counts: 3 has it set and reads as scene B.
    EXPECT_EQ(program.selected, SceneSlot::B);
    EXPECT_EQ(program.morph, 0.25f);
    // A NaN cannot be clamped and reads as 100, while 1000 is cut to the top of the range, 150.
    EXPECT_EQ(patch_value(program.scenes[0].patch, ParamId::Amount), 100.0f);
    EXPECT_EQ(patch_value(program.scenes[1].patch, ParamId::Amount), 150.0f);
}

TEST(ProgramSnapshotCell, AnOddGenerationMakesReadersWaitAndEditsGiveUp) {
    ProgramSnapshotCell cell;
    cell.generation.store(1);  // a writer stopped between its compare-and-swap and its final store
    // Calls that must not block give up at once on an odd generation. The conditional write fails
    // too, although the 0 it names is even.
    EXPECT_FALSE(try_read_program_snapshot(cell));
    EXPECT_FALSE(write_host_edit(cell, 0, 50.0f));
    EXPECT_FALSE(write_program_snapshot(cell, 0, edited_program(1.0f)));

    std::atomic<bool> read_done{false};
    // A plain variable is enough, since it is read only after join, which orders the reader's
    // write before it.
    std::uint64_t read_generation = 0;
    std::thread reader([&] {
        read_generation = read_program_snapshot(cell).generation;
        read_done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A reader that does not wait would most likely be done after the sleep, and one that starts
    // late only makes the check pass. EXPECT is needed here: an early return would destroy a
    // thread that is still joinable and end the process.
    EXPECT_FALSE(read_done.load());
    // An even generation releases the reader; without this store, join would never return.
    cell.generation.store(2);
    reader.join();
    EXPECT_EQ(read_generation, 2u);
}

TEST(ProgramSnapshotCell, HostEdits) {
    ProgramSnapshotCell cell;
    EXPECT_TRUE(write_host_edit(cell, index_of(ParamId::Drive), 12.0f));
    EXPECT_EQ(snapshot_generation(cell), 2u);
    EXPECT_EQ(patch_value(read_program_snapshot(cell).program.scenes[0].patch, ParamId::Drive), 12.0f);

    EXPECT_TRUE(write_host_edit(cell, index_of(ParamId::Drive), 12.0f)) << "the same value";
    // The sum is about 2.4e-6 above 12, more than the spacing of floats there, so the argument
    // does differ from the stored value. True means that the value is in place, not that a write
    // happened: the generation stays at 2.
    EXPECT_TRUE(write_host_edit(cell, index_of(ParamId::Drive), 12.0f + 24.0f * 1e-7f)) << "within 2e-7";
    EXPECT_EQ(snapshot_generation(cell), 2u);

    // Infinity is refused outright, while a finite value beyond the range is brought to its end.
    EXPECT_FALSE(write_host_edit(cell, index_of(ParamId::Drive), std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(write_host_edit(cell, index_of(ParamId::Drive), 99.0f)) << "clamped, not refused";
    EXPECT_EQ(patch_value(read_program_snapshot(cell).program.scenes[0].patch, ParamId::Drive), 24.0f);

    EXPECT_TRUE(write_host_edit(cell, index_of(ParamId::Input), -6.0f));
    const Program program = read_program_snapshot(cell).program;
    EXPECT_EQ(patch_value(program.scenes[0].patch, ParamId::Input), -6.0f);
    EXPECT_EQ(patch_value(program.scenes[1].patch, ParamId::Input), -6.0f) << "Input goes to both scenes";
}

TEST(ProgramSnapshotCell, BlendEdits) {
    ProgramSnapshotCell cell;
    ASSERT_TRUE(write_host_edit(cell, kBlendParameterId, 100.0f));
    Program program = read_program_snapshot(cell).program;
    EXPECT_EQ(program.morph, 1.0f);
    EXPECT_EQ(program.selected, SceneSlot::B);

    // Between the ends the selection stays as it was, so B is still selected and the Bass edit
    // below goes to scene B.
    ASSERT_TRUE(write_host_edit(cell, kBlendParameterId, 50.0f));
    program = read_program_snapshot(cell).program;
    EXPECT_EQ(program.morph, 0.5f);
    EXPECT_EQ(program.selected, SceneSlot::B);

    ASSERT_TRUE(write_host_edit(cell, index_of(ParamId::Bass), 4.0f));
    program = read_program_snapshot(cell).program;
    // Baking moves the morph to the selected scene's end, 1 for B. Scene B began with marker 0 and
    // loses it, as its values are no longer the preset's.
    EXPECT_EQ(program.morph, 1.0f) << "the blend was baked into the selected scene";
    EXPECT_FALSE(program.scenes[1].preset);
    EXPECT_EQ(normalized_parameter_value(kBlendParameterId, program), 1.0f);
}

TEST(ProgramSnapshotCell, AudioThreadOperationsAllocateNothing) {
    ProgramSnapshotCell cell;
    const Program edited = edited_program(5.0f);
    Program program = default_program();
    // The counter starts after both Programs exist, so making them is not counted. What follows
    // until the last two checks is, assertions included.
    test_support::AllocationCounter counter;
    for (vst3::ParamID id = 0; id < kHostParameterCount; ++id) {
        const ParamSpec& spec = host_parameter_spec(id);
        // The local Program gets 0.3 of each range and the cell 0.7, so the two differ before the
        // store below replaces the cell's content.
        apply_normalized_parameter(id, program, denormalize_parameter(spec, 0.3f));
        EXPECT_GE(normalized_parameter_value(id, program), 0.0f);
        EXPECT_TRUE(write_host_edit(cell, id, denormalize_parameter(spec, 0.7f)));
    }
    const std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(cell);
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(write_program_snapshot(cell, snapshot->generation, edited));
    EXPECT_TRUE(store_program_snapshot(cell, program));
    EXPECT_EQ(read_program_snapshot(cell).program, program);
    EXPECT_EQ(snapshot_generation(cell) % 2, 0u);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
}

}  // namespace
}  // namespace veltrane::plugin
