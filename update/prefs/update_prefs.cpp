/*
 * Turns the preferences record into JSON text and back, and loads it from disk. read_update_prefs
 * fetches the bytes under a size cap and passes them to parse_prefs_json, which runs read_prefs
 * over the document. The key names are spelled out separately for reading and writing, so a change
 * to one side needs the same change on the other.
 */
#include "update/prefs/update_prefs.h"

#include <array>

#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"
#include "engine/json/json_writer.h"
#include "platform/files/read_regular_file.h"
#include "update/release/plain_u64.h"

namespace veltrane::update {
namespace {

bool read_prefs(JsonCursor& in, Prefs& prefs) {
    // Each reader stores straight into `prefs`, so a failure can leave it partly filled;
    // parse_prefs_json then returns only the error.
    const std::array<JsonField, 3> fields{{
        {"automatic", [&](JsonCursor& c) { return read_json_bool(c, prefs.automatic); }},
        {"last_check", [&](JsonCursor& c) { return read_plain_u64(c, prefs.last_check); }},
        {"pending", [&](JsonCursor& c) { return read_json_optional(c, prefs.pending, read_json_string); }, true},
    }};
    return read_json_record(in, "Prefs", fields, UnknownKeys::Skip);
}

}  // namespace

std::string write_prefs_json(const Prefs& prefs) {
    std::string out;
    JsonWriter writer(out, JsonStyle::Compact);
    writer.begin_object();
    writer.key("automatic");
    writer.boolean(prefs.automatic);
    writer.key("last_check");
    writer.u64(prefs.last_check);
    writer.key("pending");
    if (prefs.pending)
        writer.string(*prefs.pending);
    else
        writer.null();
    writer.end_object();
    return out;
}

Result<Prefs, std::string> parse_prefs_json(std::string_view text) {
    Result<Prefs, JsonError> prefs = read_json_document<Prefs>(text, read_prefs);
    if (!prefs) return fail(prefs.error().text());
    return std::move(prefs).value();
}

Result<Prefs, std::string> read_update_prefs(const std::string& path) {
    // The program writes the file by renaming a new one over it, so a link under the name is never ours.
    Result<std::string, IoError> bytes = read_regular_file(path, kMaxPrefsFileBytes, LinkPolicy::Refuse);
    if (!bytes) {
        // Only a missing file counts as defaults. Other errors must fail, or a save would replace
        // unread settings with defaults.
        if (bytes.error().kind == IoErrorKind::NotFound) return Prefs{};
        if (bytes.error().kind == IoErrorKind::InvalidData) return fail(std::string(kPrefsTooLargeLead) + path);
        return fail(bytes.error().message);
    }
    return parse_prefs_json(*bytes);
}

}  // namespace veltrane::update
