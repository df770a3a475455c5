/*
 * Converts the two preset documents between their structs and JSON. The writers emit the keys in a
 * fixed order, and the readers pair the same keys with lambdas that fill the struct's members in
 * place. read_json_document runs such a record reader over the bytes and yields the document or a
 * JsonError. Both documents leave the sound to read_patch_json and write_patch_json, so a change
 * there alters both formats.
 */
#include "engine/documents/preset_documents.h"

#include "engine/documents/program_json.h"
#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"

namespace veltrane {
namespace {

// Failures are reported against the token just read, and `out` is assigned only after the text has
// parsed, so a refused UUID leaves it as it was.
bool read_uuid(JsonCursor& in, Uuid& out) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind != JsonTokenKind::String) return in.fail_invalid_type(*token, "a formatted UUID string");
    Result<Uuid, std::string> parsed = parse_uuid(token->text);
    if (!parsed) return in.fail_at(*token, parsed.error());
    out = *parsed;
    return true;
}

bool read_preset_file_json(JsonCursor& in, preset_file::Document& document) {
    // The lambdas hold references to `document`, so the table must not outlive this call.
    const JsonField fields[] = {
        {"product", [&](JsonCursor& c) { return read_json_string(c, document.product); }},
        {"version", [&](JsonCursor& c) { return read_json_unsigned(c, document.version); }},
        {"data", [&](JsonCursor& c) { return read_patch_json(c, document.data); }},
    };
    return read_json_record(in, "Document", fields);
}

bool read_library_entry_json(JsonCursor& in, library_entry::Document& document) {
    // These keys must match the ones in write_library_document. Changing "schemaVersion" on one
    // side alone would make the reader miss what the writer produced.
    const JsonField fields[] = {
        {"product", [&](JsonCursor& c) { return read_json_string(c, document.product); }},
        {"schemaVersion", [&](JsonCursor& c) { return read_json_unsigned(c, document.schema_version); }},
        {"revision", [&](JsonCursor& c) { return read_uuid(c, document.revision); }},
        {"name", [&](JsonCursor& c) { return read_json_string(c, document.name); }},
        {"patch", [&](JsonCursor& c) { return read_patch_json(c, document.patch); }},
    };
    return read_json_record(in, "Document", fields);
}

}  // namespace

void write_preset_document(JsonWriter& out, const preset_file::Document& document) {
    out.begin_object();
    out.key("product");
    out.string(document.product);
    out.key("version");
    out.u64(document.version);
    out.key("data");
    write_patch_json(out, document.data);
    out.end_object();
}

void write_library_document(JsonWriter& out, const library_entry::Document& document) {
    out.begin_object();
    out.key("product");
    out.string(document.product);
    out.key("schemaVersion");
    out.u64(document.schema_version);
    out.key("revision");
    // Written as text, in the form that read_uuid parses back.
    out.string(uuid_text(document.revision));
    out.key("name");
    out.string(document.name);
    out.key("patch");
    write_patch_json(out, document.patch);
    out.end_object();
}

Result<preset_file::Document, JsonError> read_preset_document(std::string_view bytes) {
    return read_json_document<preset_file::Document>(bytes, read_preset_file_json);
}

Result<library_entry::Document, JsonError> read_library_document(std::string_view bytes) {
    return read_json_document<library_entry::Document>(bytes, read_library_entry_json);
}

}  // namespace veltrane
