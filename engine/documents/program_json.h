#pragma once
// The JSON forms of the records that carry chain settings, shared by every document that holds them.
//
//   Patch:   {"values": [32 numbers], "switches": [7 booleans]}
//   Scene:   {"patch": Patch, "preset": 0..255 or null}        ("preset" may be left out when read)
//   Program: {"scenes": [Scene A, Scene B], "selected": "A" | "B", "morph": number}
//
// Reading checks the shape only; the documents' readers apply validate_patch / validate_program after.

#include <string_view>

#include "base/result.h"
#include "engine/api/program.h"
#include "engine/json/json_cursor.h"
#include "engine/json/json_error.h"
#include "engine/json/json_writer.h"

namespace veltrane {

void write_patch_json(JsonWriter& out, const Patch& patch);
void write_scene_json(JsonWriter& out, const Scene& scene);
void write_program_json(JsonWriter& out, const Program& program);

bool read_patch_json(JsonCursor& in, Patch& patch);
bool read_scene_json(JsonCursor& in, Scene& scene);
bool read_program_json(JsonCursor& in, Program& program);

// Each record alone as a whole document.
Result<Patch, JsonError> read_patch_document(std::string_view text);
Result<Scene, JsonError> read_scene_document(std::string_view text);
Result<Program, JsonError> read_program_document(std::string_view text);

}  // namespace veltrane
