/*
 * Writes Patch, Scene and Program as nested JSON objects and reads them back, each level calling
 * the one below it: a Program holds Scenes, and a Scene holds a Patch. The readers describe their
 * object as a table of field names and lambdas that store straight into the caller's record, so a
 * read that fails can leave that record partly filled. The three document functions run the same
 * readers over a whole text.
 */
#include "engine/documents/program_json.h"

#include <string>

#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"

namespace veltrane {
namespace {

// "selected": "A" or "B", or an object with the single key "A" or "B" whose value is null.
bool read_scene_slot(JsonCursor& in, SceneSlot& slot) {
    const JsonToken* token = in.next();
    if (!token) return false;
    const JsonToken* letter = token;
    if (token->kind == JsonTokenKind::BeginObject) {
        letter = in.next();
        if (!letter) return false;
        // The empty object {} ends here, because the token after its opening brace is not a key.
        if (letter->kind != JsonTokenKind::Key) return in.fail_at(*letter, "expected value");
    } else if (token->kind != JsonTokenKind::String) {
        return in.fail_at(*token, "expected value");
    }
    if (letter->text != "A" && letter->text != "B")
        return in.fail_at(*letter, "unknown variant `" + letter->text + "`, expected `A` or `B`");
    slot = letter->text == "A" ? SceneSlot::A : SceneSlot::B;
    if (token->kind != JsonTokenKind::BeginObject) return true;

    // In the object form the value must be null and the object must then close, so {"A": true}
    // fails at the value and {"A": null, "B": null} fails at the second key.
    const JsonToken* unit = in.next();
    if (!unit) return false;
    if (unit->kind != JsonTokenKind::Null) return in.fail_invalid_type(*unit, "unit variant");
    const JsonToken* end = in.next();
    if (!end) return false;
    if (end->kind != JsonTokenKind::EndObject) return in.fail_at(*end, "expected value");
    return true;
}

}  // namespace

void write_patch_json(JsonWriter& out, const Patch& patch) {
    out.begin_object();
    out.key("values");
    out.begin_array();
    for (const float value : patch.values) out.f32(value);
    out.end_array();
    out.key("switches");
    out.begin_array();
    // States are bytes in memory and booleans in JSON: a stored 2 is written as true and comes
    // back as 1.
    for (const uint8_t state : patch.switches) out.boolean(state != 0);
    out.end_array();
    out.end_object();
}

void write_scene_json(JsonWriter& out, const Scene& scene) {
    out.begin_object();
    out.key("patch");
    write_patch_json(out, scene.patch);
    out.key("preset");
    if (scene.preset) out.u64(*scene.preset);
    else out.null();
    out.end_object();
}

void write_program_json(JsonWriter& out, const Program& program) {
    out.begin_object();
    out.key("scenes");
    out.begin_array();
    for (const Scene& scene : program.scenes) write_scene_json(out, scene);
    out.end_array();
    out.key("selected");
    // Only the string form is written; the object form is accepted on reading alone.
    out.string(program.selected == SceneSlot::A ? "A" : "B");
    out.key("morph");
    out.f32(program.morph);
    out.end_object();
}

bool read_patch_json(JsonCursor& in, Patch& patch) {
    const JsonField fields[] = {
        {"values",
         [&](JsonCursor& c) {
             return read_json_fixed_array(c, kContinuousParamCount,
                                          [&](JsonCursor& e, size_t i) { return read_json_f32(e, patch.values[i]); });
         }},
        {"switches",
         [&](JsonCursor& c) {
             return read_json_fixed_array(c, kSwitchCount, [&](JsonCursor& e, size_t i) {
                 bool on = false;
                 if (!read_json_bool(e, on)) return false;
                 patch.switches[i] = on ? 1 : 0;
                 return true;
             });
         }},
    };
    return read_json_record(in, "Patch", fields);
}

bool read_scene_json(JsonCursor& in, Scene& scene) {
    // "preset" may be absent, and then nothing below stores into it; without this reset a reused
    // Scene would keep its old preset.
    scene.preset.reset();
    const JsonField fields[] = {
        {"patch", [&](JsonCursor& c) { return read_patch_json(c, scene.patch); }},
        {"preset",
         [&](JsonCursor& c) {
             return read_json_optional(c, scene.preset, [](JsonCursor& v, uint8_t& index) {
                 return read_json_unsigned(v, index);
             });
         },
         true},
    };
    return read_json_record(in, "Scene", fields);
}

bool read_program_json(JsonCursor& in, Program& program) {
    const JsonField fields[] = {
        {"scenes",
         [&](JsonCursor& c) {
             // The position in the array picks the scene, and the 2 must match the number of
             // scenes the writer loops over, or written programs would not read back.
             return read_json_fixed_array(c, 2, [&](JsonCursor& e, size_t i) {
                 return read_scene_json(e, program.scenes[i]);
             });
         }},
        {"selected", [&](JsonCursor& c) { return read_scene_slot(c, program.selected); }},
        {"morph", [&](JsonCursor& c) { return read_json_f32(c, program.morph); }},
    };
    return read_json_record(in, "Program", fields);
}

Result<Patch, JsonError> read_patch_document(std::string_view text) {
    return read_json_document<Patch>(text, read_patch_json);
}

Result<Scene, JsonError> read_scene_document(std::string_view text) {
    return read_json_document<Scene>(text, read_scene_json);
}

Result<Program, JsonError> read_program_document(std::string_view text) {
    return read_json_document<Program>(text, read_program_json);
}

}  // namespace veltrane
