#pragma once
// The two JSON documents of a personal preset, each holding one Patch:
//
//   preset file (compact):     {"product": "veltrane", "version": 1, "data": Patch}
//   library entry (pretty):    {"product": "veltrane", "schemaVersion": 1, "revision": UUID,
//                               "name": text, "patch": Patch}
//
// Both are called Document; the namespaces tell them apart. The readers check the shape; the callers
// check product, version and the Patch's validity.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/documents/uuid.h"
#include "engine/json/json_error.h"
#include "engine/json/json_writer.h"

namespace veltrane {

inline constexpr std::string_view kPresetProduct = "veltrane";

namespace preset_file {
struct Document {
    std::string product;
    uint16_t version = 0;
    Patch data;
};
}  // namespace preset_file

namespace library_entry {
struct Document {
    std::string product;
    uint32_t schema_version = 0;
    Uuid revision;
    std::string name;
    Patch patch;
};
}  // namespace library_entry

void write_preset_document(JsonWriter& out, const preset_file::Document& document);
void write_library_document(JsonWriter& out, const library_entry::Document& document);

Result<preset_file::Document, JsonError> read_preset_document(std::string_view bytes);
Result<library_entry::Document, JsonError> read_library_document(std::string_view bytes);

}  // namespace veltrane
