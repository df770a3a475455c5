/*
 * Hands the same bytes to each typed reader in turn through documents_round_trip. For a JSON
 * record, survives_round_trip writes what was read, reads that text again and compares the two
 * records with same_bits. The same_bits and all_finite overloads lead from the documents down to
 * Patch, so the template works for each record type. Input that a reader refuses counts as a pass;
 * false means that a record was lost or altered on the way.
 */
#pragma once
// The property the document fuzz target checks, shared with the test that replays its seed corpus:
// any input goes through every document reader, the generic value reader and the route reader without
// harm, and whatever reads (with finite floats) writes and reads back to the same record, bit for bit.

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/devices/route.h"
#include "engine/documents/preset_documents.h"
#include "engine/documents/program_json.h"
#include "engine/json/json_value.h"

namespace veltrane::fuzzing {

// memcmp tells apart values that == would merge, such as 0.0f and -0.0f. The sizeof covers all the
// floats only while `values` stores them inline, as an array does.
inline bool same_bits(const Patch& a, const Patch& b) {
    return std::memcmp(a.values.data(), b.values.data(), sizeof a.values) == 0 && a.switches == b.switches;
}
inline bool same_bits(const Scene& a, const Scene& b) { return same_bits(a.patch, b.patch) && a.preset == b.preset; }
inline bool same_bits(const Program& a, const Program& b) {
    return same_bits(a.scenes[0], b.scenes[0]) && same_bits(a.scenes[1], b.scenes[1]) && a.selected == b.selected &&
           std::memcmp(&a.morph, &b.morph, sizeof a.morph) == 0;
}
inline bool same_bits(const preset_file::Document& a, const preset_file::Document& b) {
    return a.product == b.product && a.version == b.version && same_bits(a.data, b.data);
}
inline bool same_bits(const library_entry::Document& a, const library_entry::Document& b) {
    return a.product == b.product && a.schema_version == b.schema_version && a.revision == b.revision &&
           a.name == b.name && same_bits(a.patch, b.patch);
}

// JSON has no number for NaN or infinity, so a record holding one cannot be expected to come back.
inline bool all_finite(const Patch& patch) {
    for (const float value : patch.values)
        if (!std::isfinite(value)) return false;
    return true;
}
inline bool all_finite(const Scene& scene) { return all_finite(scene.patch); }
inline bool all_finite(const Program& program) {
    return all_finite(program.scenes[0]) && all_finite(program.scenes[1]) && std::isfinite(program.morph);
}
inline bool all_finite(const preset_file::Document& document) { return all_finite(document.data); }
inline bool all_finite(const library_entry::Document& document) { return all_finite(document.patch); }

// Reads `input` with `read`; a record with finite floats must survive both styles of writing.
template <typename T, typename Read, typename Write>
bool survives_round_trip(std::string_view input, Read read, Write write) {
    const Result<T, JsonError> record = read(input);
    // The order matters: *record is touched only once ok() holds.
    if (!record.ok() || !all_finite(*record)) return true;
    for (const JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        // A fresh string for each style, so that the second pass does not read the first one's
        // output.
        std::string text;
        JsonWriter writer(text, style);
        write(writer, *record);
        const Result<T, JsonError> again = read(text);
        // Refusing text that the writer just made is a failure, unlike refusing the original
        // input.
        if (!again.ok() || !same_bits(*again, *record)) return false;
    }
    return true;
}

inline bool route_survives_round_trip(std::string_view input) {
    const std::optional<Route> route = read_route_text(input);
    if (!route) return true;
    const std::string text = write_route_text(*route);
    const std::optional<Route> again = read_route_text(text);
    // `route` holds a value here, so an empty `again` compares unequal and && stops before *again
    // is dereferenced. Comparing the texts also shows that writing the reread route gives the same
    // bytes.
    return again == route && write_route_text(*again) == text;
}

inline bool documents_round_trip(std::string_view input) {
    (void)read_json_value(input);
    // The generic reader's result is dropped, as that call only has to return. The chain stops at
    // the first reader whose round trip fails.
    return survives_round_trip<Patch>(input, read_patch_document, write_patch_json) &&
           survives_round_trip<Scene>(input, read_scene_document, write_scene_json) &&
           survives_round_trip<Program>(input, read_program_document, write_program_json) &&
           survives_round_trip<preset_file::Document>(input, read_preset_document, write_preset_document) &&
           survives_round_trip<library_entry::Document>(input, read_library_document, write_library_document) &&
           route_survives_round_trip(input);
}

}  // namespace veltrane::fuzzing
