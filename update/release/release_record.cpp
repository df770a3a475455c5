/*
 * Maps the update service's JSON onto Reply and Download. Each record has a table that pairs a key
 * with a lambda writing straight into the matching member, and read_json_record drives the table.
 * read_reply runs the outer table over the whole body, which reaches read_download through the
 * optional "download" field.
 */
#include "update/release/release_record.h"

#include <array>

#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"
#include "update/release/plain_u64.h"

namespace veltrane::update {
namespace {

// The strings are stored as they stand: a successful read does not mean that the version parses,
// or that the digest or platform has the expected form.
bool read_download(JsonCursor& in, Download& d) {
    const std::array<JsonField, 8> fields{{
        {"version", [&](JsonCursor& c) { return read_json_string(c, d.version); }},
        {"fileName", [&](JsonCursor& c) { return read_json_string(c, d.file_name); }},
        {"size", [&](JsonCursor& c) { return read_plain_u64(c, d.size); }},
        {"sha256", [&](JsonCursor& c) { return read_json_string(c, d.sha256); }},
        {"url", [&](JsonCursor& c) { return read_json_string(c, d.url); }},
        {"platform", [&](JsonCursor& c) { return read_json_string(c, d.platform); }},
        {"arch", [&](JsonCursor& c) { return read_json_string(c, d.arch); }},
        {"kind", [&](JsonCursor& c) { return read_json_string(c, d.kind); }},
    }};
    return read_json_record(in, "Download", fields, UnknownKeys::Skip);
}

// Only "download" carries the trailing `true`, which lets its key be absent; the other five are
// required.
bool read_reply_record(JsonCursor& in, Reply& r) {
    const std::array<JsonField, 6> fields{{
        {"product", [&](JsonCursor& c) { return read_json_string(c, r.product); }},
        {"currentVersion", [&](JsonCursor& c) { return read_json_string(c, r.current_version); }},
        {"latestVersion", [&](JsonCursor& c) { return read_json_string(c, r.latest_version); }},
        {"channel", [&](JsonCursor& c) { return read_json_string(c, r.channel); }},
        {"updateAvailable", [&](JsonCursor& c) { return read_json_bool(c, r.update_available); }},
        {"download", [&](JsonCursor& c) { return read_json_optional(c, r.download, read_download); }, true},
    }};
    return read_json_record(in, "Reply", fields, UnknownKeys::Skip);
}

}  // namespace

std::optional<Reply> read_reply(std::string_view body) {
    Result<Reply, JsonError> reply = read_json_document<Reply>(body, read_reply_record, kReplyMaxDepth);
    // The JsonError is dropped here, so callers cannot tell malformed JSON from a missing key.
    if (!reply.ok()) return std::nullopt;
    return std::move(*reply);
}

}  // namespace veltrane::update
