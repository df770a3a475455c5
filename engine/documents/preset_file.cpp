#include "engine/documents/preset_file.h"

#include <string>

#include "platform/files/atomic_output_file.h"
#include "platform/files/read_regular_file.h"
#include "engine/documents/preset_documents.h"

namespace veltrane {
namespace {

constexpr uint16_t kPresetFileVersion = 1;

}  // namespace

Result<void, EngineError> write_preset_file(const std::string& path, const Patch& patch) {
    if (!validate_patch(patch)) return fail(EngineError::Preset);

    Result<AtomicOutputFile, IoError> file = begin_atomic_write(path, /*replace=*/false);
    if (!file) return fail(EngineError::Write);

    std::string text;
    text.reserve(128);
    JsonWriter writer(text, JsonStyle::Compact);
    write_preset_document(writer, {std::string(kPresetProduct), kPresetFileVersion, patch});

    if (!file->temporary.write_all(text.data(), text.size())) return fail(EngineError::Write);
    if (!finish_atomic_write(std::move(file).value())) return fail(EngineError::Write);
    return {};
}

Result<Patch, EngineError> read_preset_file(const std::string& path) {
    const Result<std::string, IoError> bytes = read_regular_file(path, kMaxPresetFileBytes, LinkPolicy::Follow);
    if (!bytes) return fail(EngineError::Preset);

    Result<preset_file::Document, JsonError> document = read_preset_document(*bytes);
    if (!document) return fail(EngineError::Preset);
    if (document->product != kPresetProduct || document->version != kPresetFileVersion)
        return fail(EngineError::Preset);
    if (!validate_patch(document->data)) return fail(EngineError::Preset);
    return document->data;
}

}  // namespace veltrane
