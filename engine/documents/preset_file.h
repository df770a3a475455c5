#pragma once
// Preset files (".veltrane"): one Patch in a small compact JSON document, written beside nothing it
// could replace and read from any path the user picks.

#include <string>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/api/engine_error.h"

namespace veltrane {

// A preset file is never larger than this.
inline constexpr size_t kMaxPresetFileBytes = 16384;

// Preset for an invalid Patch (nothing is created); Write when anything exists at the path, the folder
// is missing or any write step fails (no temporary file is left behind). The cause is the system's words.
Result<void, EngineFailure> write_preset_file(const std::string& path, const Patch& patch);

// The file's valid Patch, or Preset for every kind of failure: missing, not a regular file, unreadable,
// too large, not the document, another product or version, or a Patch out of range; the cause says which.
Result<Patch, EngineFailure> read_preset_file(const std::string& path);

}  // namespace veltrane
