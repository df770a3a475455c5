#pragma once
// "project.json" of a project bundle: which track and reference were loaded, the Program being auditioned
// and the transport's timeline. The audio travels beside it as the bundle's assets, paired by role:
// "source" describes "audio/source.f32", "reference" describes "audio/reference.f32".
//
//   {"product": "veltrane", "schemaVersion": 1,
//    "source": Audio, "reference": Audio or null, "program": Program, "timeline": Timeline}
//   Audio:    {"name": text, "rate": u32, "frames": u64}
//   Timeline: {"position": f32, "repeat": bool, "selection": Passage or null}
//   Passage:  {"start": f32, "end": f32, "loudness": f32}
//
// Written pretty; read strictly ("reference" and "selection" may be left out). The reader checks the
// shape only; validate_project_program decides whether a document is usable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/api/program.h"
#include "engine/json/json_error.h"
#include "engine/json/json_writer.h"
#include "engine/tracks/passage.h"

namespace veltrane {

inline constexpr std::string_view kProjectProduct = "veltrane";
inline constexpr uint32_t kProjectSchemaVersion = 1;
inline constexpr uint64_t kMaxProjectTrackNameBytes = 1024;

namespace project {

struct Audio {
    std::string name;
    uint32_t rate = 0;
    uint64_t frames = 0;
};

struct Timeline {
    float position = 0.0f;  // fraction of the source track's length
    bool repeat = false;
    std::optional<Passage> selection;
};

struct Document {
    std::string product;
    uint32_t schema_version = 0;
    Audio source;
    std::optional<Audio> reference;
    Program program;
    Timeline timeline;
};

}  // namespace project

void write_project_document(JsonWriter& out, const project::Document& document);
Result<project::Document, JsonError> read_project_document(std::string_view bytes);

// A valid Program; 0 <= position <= 1; a selection with 0 <= start < end <= 1 and a finite loudness;
// track names of at most 1,024 bytes without control characters, "/" or "\"; rates 8,000..384,000 and
// 1..72,000,000 frames. NaN fails every range.
bool validate_project_program(const project::Document& document);

}  // namespace veltrane
