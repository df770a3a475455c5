/*
 * Packs a Program into atomic words and unpacks it again, with the generation as the gate on both
 * sides. A write validates, claims the generation and publishes; once the claim succeeds, publish
 * runs to its end and makes the generation even again. A read discards what it loaded if the
 * generation moved meanwhile. A host edit joins the two, changing a copy of what it read.
 */
#include "plugin/automation/program_snapshot_cell.h"

#include <sched.h>

#include <bit>
#include <cmath>

#include "plugin/automation/host_parameters.h"

namespace veltrane::plugin {
namespace {

constexpr std::uint64_t kNoMarker = 255;
constexpr int kHostEditAttempts = 3;

std::uint64_t marker_bits(const Scene& scene) { return scene.preset ? *scene.preset : kNoMarker; }

// The cast keeps only the eight bits above `shift`, so the neighbouring header fields drop out.
std::optional<std::uint8_t> marker_from(std::uint64_t header, int shift) {
    const auto marker = static_cast<std::uint8_t>(header >> shift);
    if (marker == kNoMarker) return std::nullopt;
    return marker;
}

// With morph 0.5, scene B selected and no presets this gives 0x00FFFF013F000000.
std::uint64_t header_word(const Program& program) {
    return std::bit_cast<std::uint32_t>(program.morph) |
           static_cast<std::uint64_t>(program.selected == SceneSlot::B ? 1 : 0) << 32 |
           marker_bits(program.scenes[0]) << 40 | marker_bits(program.scenes[1]) << 48;
}

// Scene B's bits are widened before the shift, as shifting a 32-bit value by 32 is undefined.
std::uint64_t value_word(const Program& program, ParamId id) {
    return std::bit_cast<std::uint32_t>(patch_value(program.scenes[0].patch, id)) |
           static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(patch_value(program.scenes[1].patch, id))) << 32;
}

// The tail of every write, run only by the writer that moved the generation from `even` to even + 1.
void publish(ProgramSnapshotCell& cell, std::uint64_t even, const Program& program) {
    cell.header.store(header_word(program));
    for (int i = 0; i < kParamCount; ++i) cell.values[i].store(value_word(program, static_cast<ParamId>(i)));
    // Stored last: a reader that sees even + 2 also sees the words stored above. A write begun at
    // 6 leaves 8.
    cell.generation.store(even + 2);
}

bool claim_generation(ProgramSnapshotCell& cell, std::uint64_t even) {
    std::uint64_t expected = even;
    return cell.generation.compare_exchange_strong(expected, even + 1);
}

}  // namespace

ProgramSnapshotCell::ProgramSnapshotCell() {
    const Program program = default_program();
    // No claim is needed, as no other thread can have the cell yet.
    header.store(header_word(program));
    for (int i = 0; i < kParamCount; ++i) values[i].store(value_word(program, static_cast<ParamId>(i)));
}

std::optional<ProgramSnapshot> try_read_program_snapshot(const ProgramSnapshotCell& cell) {
    const std::uint64_t generation = cell.generation.load(std::memory_order_acquire);
    if (generation % 2 != 0) return std::nullopt;

    const std::uint64_t header = cell.header.load(std::memory_order_acquire);
    Patch a = default_patch();
    Patch b = default_patch();
    for (int i = 0; i < kParamCount; ++i) {
        const std::uint64_t word = cell.values[i].load(std::memory_order_acquire);
        // set_patch_value clamps and replaces non-finite values, so even a planted word reads as a valid Patch.
        set_patch_value(a, static_cast<ParamId>(i), std::bit_cast<float>(static_cast<std::uint32_t>(word)));
        set_patch_value(b, static_cast<ParamId>(i), std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32)));
    }
    // If a load above met a newer write's word, its acquire order makes that write's generation
    // visible here too, so the mixture is thrown away.
    if (cell.generation.load(std::memory_order_acquire) != generation) return std::nullopt;

    Program program;
    program.scenes[0] = {a, marker_from(header, 40)};
    program.scenes[1] = {b, marker_from(header, 48)};
    program.selected = (header >> 32) & 1 ? SceneSlot::B : SceneSlot::A;
    program.morph = std::bit_cast<float>(static_cast<std::uint32_t>(header));
    return ProgramSnapshot{generation, program};
}

ProgramSnapshot read_program_snapshot(const ProgramSnapshotCell& cell) {
    for (;;) {
        if (std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(cell)) return *snapshot;
        sched_yield();
    }
}

std::uint64_t snapshot_generation(const ProgramSnapshotCell& cell) {
    return cell.generation.load(std::memory_order_acquire);
}

bool write_program_snapshot(ProgramSnapshotCell& cell, std::uint64_t expected, const Program& program) {
    // An odd value must be refused before the claim: 7 would match a write in progress and move to
    // 8, passing half-written words off as stable.
    if (expected % 2 != 0 || !validate_program(program)) return false;
    if (!claim_generation(cell, expected)) return false;
    publish(cell, expected, program);
    return true;
}

bool store_program_snapshot(ProgramSnapshotCell& cell, const Program& program) {
    if (!validate_program(program)) return false;
    for (;;) {
        // Loaded afresh each round, so this write replaces whatever was published while it waited.
        const std::uint64_t generation = cell.generation.load(std::memory_order_acquire);
        if (generation % 2 == 0 && claim_generation(cell, generation)) {
            publish(cell, generation, program);
            return true;
        }
        sched_yield();
    }
}

std::optional<HostEditWrite> write_host_edit(ProgramSnapshotCell& cell, vst3::ParamID id, float value) {
    if (!std::isfinite(value)) return std::nullopt;
    for (int attempt = 0; attempt < kHostEditAttempts; ++attempt) {
        const std::optional<ProgramSnapshot> snapshot = try_read_program_snapshot(cell);
        if (!snapshot) continue;
        Program edited = snapshot->program;
        apply_normalized_parameter(id, edited, value);
        // Returns without a claim, so the generation stays put and a reader watching it sees no
        // change.
        if (edited.morph == snapshot->program.morph && edited.selected == snapshot->program.selected &&
            scenes_equal(edited.scenes, snapshot->program.scenes))
            return HostEditWrite{snapshot->program, snapshot->program};
        if (!validate_program(edited)) continue;
        // Claims the generation the edit was based on; had another write landed since, publishing
        // would undo it, so the next attempt starts from a new read.
        if (claim_generation(cell, snapshot->generation)) {
            publish(cell, snapshot->generation, edited);
            return HostEditWrite{snapshot->program, edited};
        }
    }
    return std::nullopt;
}

}  // namespace veltrane::plugin
