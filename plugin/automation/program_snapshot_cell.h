#pragma once
// The current Program of one plug-in instance, shared without a lock by the host's UI thread, its audio
// thread and the editor. 41 atomic words: a generation counter, one word per Patch parameter (scene A's f32 in
// the low half, scene B's in the high half; switches as 0.0 or 1.0) and a header (morph bits; selected scene
// at bit 32; A's and B's preset markers at bits 40 and 48, 255 for none).
//
// The generation is even while the content is stable and odd while a writer is writing; each completed write
// adds 2. A writer first moves it from an even g to g + 1 by compare-and-swap, which gives it the cell to
// itself; a reader that sees the same even generation before and after loading the words has a whole Program.
// The audio thread uses only try_read_program_snapshot and write_program_snapshot, which never loop.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/api/program.h"
#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the cell must never take a hidden lock");

// The words are public for tests that hold the generation odd or plant a header; everything else goes through
// the functions below.
struct ProgramSnapshotCell {
    // Generation 0 and the default Program.
    ProgramSnapshotCell();
    ProgramSnapshotCell(const ProgramSnapshotCell&) = delete;
    ProgramSnapshotCell& operator=(const ProgramSnapshotCell&) = delete;

    std::atomic<std::uint64_t> generation{0};
    std::array<std::atomic<std::uint64_t>, kParamCount> values{};
    std::atomic<std::uint64_t> header{0};
};

struct ProgramSnapshot {
    std::uint64_t generation;
    Program program;
};

// One read attempt; nothing when a write is under way or completed meanwhile.
std::optional<ProgramSnapshot> try_read_program_snapshot(const ProgramSnapshotCell& cell);
// Attempts until one succeeds, yielding the processor in between. UI side only.
ProgramSnapshot read_program_snapshot(const ProgramSnapshotCell& cell);
// The generation alone: while it stays what a reader last read, nothing has changed.
std::uint64_t snapshot_generation(const ProgramSnapshotCell& cell);

// One conditional write: false, and the cell untouched, when `expected` is odd, the Program is not valid or the
// generation has moved on from `expected`.
bool write_program_snapshot(ProgramSnapshotCell& cell, std::uint64_t expected, const Program& program);
// Writes once any write under way has finished, yielding meanwhile; false only for an invalid Program. UI side.
bool store_program_snapshot(ProgramSnapshotCell& cell, const Program& program);
// What a host write found in the cell and left there; the two are equal when the value was already there.
struct HostEditWrite {
    Program before;
    Program after;
};

// Writes the host's plain value of a valid host parameter id, in up to three attempts that never wait. The
// Programs when the value is in the cell (a value the Program already has writes nothing); none when it is
// not finite, the result would not be valid or the cell was busy all three times.
std::optional<HostEditWrite> write_host_edit(ProgramSnapshotCell& cell, vst3::ParamID id, float value);

}  // namespace veltrane::plugin
