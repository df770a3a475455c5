/*
 * Turns a Program into the text envelope and back. Writing checks the Program before it produces
 * any bytes. Reading tries the fixed-size binary record first and falls back to JSON; the two
 * cannot be confused, because the record starts with 'M' and the JSON path insists on '{'. Parsed
 * JSON must also pass the product, version and Program checks, and a failed check gives nothing
 * instead of a partial Program.
 */
#include "plugin/state/plugin_state.h"

#include "core/mixbus/factory_presets.h"
#include "engine/documents/preset_documents.h"
#include "engine/documents/program_json.h"
#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"
#include "engine/json/json_writer.h"

namespace veltrane::plugin {
namespace {

constexpr std::uint16_t kStateVersion = 1;
constexpr std::string_view kReferenceMagic = "MXBS";
constexpr std::size_t kReferenceBytes = 8;

struct StateEnvelope {
    std::string product;
    std::uint16_t version = 0;
    Program data;
};

// The field readers write straight into `envelope`, so a failure part-way can leave some members
// set. The caller drops the whole envelope in that case.
bool read_state_envelope(JsonCursor& in, StateEnvelope& envelope) {
    const JsonField fields[] = {
        {"product", [&](JsonCursor& c) { return read_json_string(c, envelope.product); }},
        {"version", [&](JsonCursor& c) { return read_json_unsigned(c, envelope.version); }},
        {"data", [&](JsonCursor& c) { return read_program_json(c, envelope.data); }},
    };
    return read_json_record(in, "State", fields);
}

// The record reader also takes a record written as an array; the state is an object only.
bool starts_with_object(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\n\r");
    return first != std::string_view::npos && bytes[first] == '{';
}

// Indexes the factory patches without a check of its own: `index` must be below
// kFactoryPresetCount, which parse_program_reference has made sure of. Scene B is the default
// patch with the limiter off, and carries no preset index.
Program referenced_program(std::uint8_t index) {
    Patch scene_b = default_patch();
    set_patch_value(scene_b, ParamId::LimiterEnabled, 0.0f);
    return {{Scene{factory_preset_patches()[index], index}, Scene{scene_b, std::nullopt}}, SceneSlot::A, 0.0f};
}

}  // namespace

std::optional<std::string> serialize_plugin_state(const Program& program) {
    if (!validate_program(program)) return std::nullopt;
    std::string bytes;
    JsonWriter out(bytes, JsonStyle::Compact);
    out.begin_object();
    out.key("product");
    out.string(kPresetProduct);
    out.key("version");
    out.u64(kStateVersion);
    out.key("data");
    write_program_json(out, program);
    out.end_object();
    return bytes;
}

std::optional<std::uint8_t> parse_program_reference(std::string_view bytes) {
    if (bytes.size() != kReferenceBytes || bytes.substr(0, 4) != kReferenceMagic) return std::nullopt;
    // Goes through an unsigned byte because char may be signed: 0xFF would otherwise read as -1
    // and never equal the complement computed below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (byte(4) != 1 || byte(5) != 0) return std::nullopt;
    const std::uint8_t index = byte(6);
    // The last byte must be the index with all its bits flipped, so index 0 goes with 0xFF and
    // index 2 with 0xFD.
    if (index >= kFactoryPresetCount || byte(7) != (index ^ 0xFF)) return std::nullopt;
    return index;
}

std::optional<Program> parse_state_json(std::string_view bytes) {
    // The size limit comes first, so an oversized payload is turned away before any parsing.
    if (bytes.size() > kMaxStatePayloadBytes || !starts_with_object(bytes)) return std::nullopt;
    Result<StateEnvelope, JsonError> envelope = read_json_document<StateEnvelope>(bytes, read_state_envelope);
    if (!envelope) return std::nullopt;
    if (envelope->product != kPresetProduct || envelope->version != kStateVersion) return std::nullopt;
    if (!validate_program(envelope->data)) return std::nullopt;
    return envelope->data;
}

std::optional<Program> parse_plugin_state(std::string_view bytes) {
    if (const std::optional<std::uint8_t> index = parse_program_reference(bytes)) return referenced_program(*index);
    return parse_state_json(bytes);
}

}  // namespace veltrane::plugin
