#pragma once
// The records behind the hand-written golden texts in tests/golden.

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/api/program.h"
#include "engine/documents/fuzz/document_round_trips.h"
#include "engine/documents/preset_documents.h"

namespace veltrane::testing {

inline std::string golden_path(const std::string& name) {
    return std::string(VELTRANE_SOURCE_DIR) + "/engine/documents/tests/golden/" + name;
}

inline std::string read_golden(const std::string& name) {
    std::ifstream file(golden_path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Values that reach every branch of the number layout: signed zero, positional and scientific forms at
// both ends of the exponent range, the largest float and the smallest subnormal.
inline Patch golden_patch() {
    return Patch{{100.0f, -0.0f, 0.000125f, 95.0f, 1.5f, 340.0f, -2.25f, 2800.0f, 0.1f, 1e-7f, 0.000001f,
                  12.5f, 0.0f, -18.0f, 2.5f, 0.2f, 180.0f, 85.0f, 1.0f / 3.0f, -100.0f, 6.0f, 20.0f, 0.5f, 100.0f,
                  2.5e13f, -1e-7f, 12000.0f, 1e12f, 1e13f, std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::denorm_min(), 100.0f},
                 {1, 0, 1, 1, 0, 1, 0}};
}

inline Scene golden_scene() { return Scene{golden_patch(), 7}; }

inline Program golden_program() {
    Program program;
    program.scenes = {golden_scene(), Scene{default_patch(), std::nullopt}};
    program.selected = SceneSlot::B;
    program.morph = 0.25f;
    return program;
}

// A valid Patch: the default with a few settings changed.
inline Patch golden_preset_patch() {
    Patch patch = default_patch();
    patch.values[1] = 1.5f;     // Input
    patch.values[4] = 2.25f;    // Bass
    patch.values[13] = -20.5f;  // Threshold
    patch.values[14] = 3.5f;    // Ratio
    patch.values[15] = 0.2f;    // Attack
    patch.values[24] = 120.0f;  // Mono bass
    patch.values[28] = -0.3f;   // Ceiling
    patch.values[30] = 0.75f;   // Hold
    patch.switches[3] = 0;      // Colour off
    return patch;
}

inline preset_file::Document golden_preset_document() { return {"veltrane", 1, golden_preset_patch()}; }

inline library_entry::Document golden_library_document() {
    return {"veltrane", 1, Uuid{{0x0f, 0x8e, 0x2a, 0x4c, 0x5b, 0x1d, 0x4e, 0x7a, 0x9c, 0x3f, 0x6d, 0x2b, 0x8a, 0x1e, 0x4f, 0x70}},
            "Warm \"glue\" / bus \u2713", golden_preset_patch()};
}

using fuzzing::same_bits;

}  // namespace veltrane::testing
