/*
 * Saves one Patch to a file of its own and loads it again. Writing checks the patch, builds the
 * whole text in memory, writes it to a temporary file and then finishes the atomic write. Reading
 * goes from bytes to document to product, version and value range, and stops at the first check
 * that fails. Both directions use the same validate_patch.
 */
#include "engine/documents/preset_file.h"

#include <string>

#include "platform/files/atomic_output_file.h"
#include "platform/files/read_regular_file.h"
#include "engine/documents/preset_documents.h"

namespace veltrane {
namespace {

// The reader accepts exactly this number, so raising it makes files written with the former one
// unreadable.
constexpr uint16_t kPresetFileVersion = 1;

}  // namespace

Result<void, EngineFailure> write_preset_file(const std::string& path, const Patch& patch) {
    // Checked before the atomic write begins, so that a refused patch touches nothing on disk.
    if (!validate_patch(patch)) {
        return fail(EngineFailure{EngineError::Preset, "the sound holds a value outside its range"});
    }

    Result<AtomicOutputFile, IoError> file = begin_atomic_write(path, /*replace=*/false);
    if (!file) return fail(EngineFailure{EngineError::Write, file.error().message});

    std::string text;
    // Only a starting capacity; the string grows when the document is longer.
    text.reserve(128);
    JsonWriter writer(text, JsonStyle::Compact);
    write_preset_document(writer, {std::string(kPresetProduct), kPresetFileVersion, patch});

    if (auto written = file->temporary.write_all(text.data(), text.size()); !written) {
        return fail(EngineFailure{EngineError::Write, written.error().message});
    }
    // The target path gets the content only in this step, so it must follow the complete write.
    if (auto finished = finish_atomic_write(std::move(file).value()); !finished) {
        return fail(EngineFailure{EngineError::Write, finished.error().message});
    }
    return {};
}

Result<Patch, EngineFailure> read_preset_file(const std::string& path) {
    // Gives each failure below the Preset error, so callers tell them apart by the cause text
    // alone.
    const auto refused = [](std::string cause) { return fail(EngineFailure{EngineError::Preset, std::move(cause)}); };
    const Result<std::string, IoError> bytes = read_regular_file(path, kMaxPresetFileBytes, LinkPolicy::Follow);
    if (!bytes) return refused(bytes.error().message);

    Result<preset_file::Document, JsonError> document = read_preset_document(*bytes);
    if (!document) return refused("not a preset document: " + document.error().text());
    // The product comes before the version, because a version number means something only within
    // its own product.
    if (document->product != kPresetProduct) {
        return refused("the file is a preset of \"" + document->product + "\", not of \"" +
                       std::string(kPresetProduct) + "\"");
    }
    if (document->version != kPresetFileVersion) {
        return refused("preset file version " + std::to_string(document->version) + " is not supported (only " +
                       std::to_string(kPresetFileVersion) + ")");
    }
    if (!validate_patch(document->data)) return refused("the preset holds a value outside its range");
    return document->data;
}

}  // namespace veltrane
