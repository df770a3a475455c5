/*
 * Turns a project document into JSON and back, and separately judges whether its contents are
 * usable. Reading goes down from the document to the track records, the Program and the timeline
 * with its optional selection, filling one Document through a field table per object; writing
 * emits the same keys level by level. Numbers and names outside their limits get through reading,
 * so a caller must run validate_project_program on the result before relying on it.
 */
#include "engine/documents/project_document.h"

#include <cmath>

#include "engine/documents/program_json.h"
#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"
#include "engine/tracks/track.h"

namespace veltrane {
namespace {

using project::Audio;
using project::Document;
using project::Timeline;

bool read_audio_json(JsonCursor& in, Audio& audio) {
    const JsonField fields[] = {
        {"name", [&](JsonCursor& c) { return read_json_string(c, audio.name); }},
        {"rate", [&](JsonCursor& c) { return read_json_unsigned(c, audio.rate); }},
        {"frames", [&](JsonCursor& c) { return read_json_unsigned(c, audio.frames); }},
    };
    return read_json_record(in, "Audio", fields);
}

bool read_passage_json(JsonCursor& in, Passage& passage) {
    const JsonField fields[] = {
        {"start", [&](JsonCursor& c) { return read_json_f32(c, passage.start); }},
        {"end", [&](JsonCursor& c) { return read_json_f32(c, passage.end); }},
        {"loudness", [&](JsonCursor& c) { return read_json_f32(c, passage.loudness); }},
    };
    return read_json_record(in, "Passage", fields);
}

bool read_timeline_json(JsonCursor& in, Timeline& timeline) {
    // The trailing true lets a field be left out; its optional then keeps what the caller passed
    // in, which is empty in a default Timeline.
    const JsonField fields[] = {
        {"position", [&](JsonCursor& c) { return read_json_f32(c, timeline.position); }},
        {"repeat", [&](JsonCursor& c) { return read_json_bool(c, timeline.repeat); }},
        {"selection", [&](JsonCursor& c) { return read_json_optional(c, timeline.selection, read_passage_json); },
         true},
    };
    return read_json_record(in, "Timeline", fields);
}

bool read_document_json(JsonCursor& in, Document& document) {
    const JsonField fields[] = {
        {"product", [&](JsonCursor& c) { return read_json_string(c, document.product); }},
        {"schemaVersion", [&](JsonCursor& c) { return read_json_unsigned(c, document.schema_version); }},
        {"source", [&](JsonCursor& c) { return read_audio_json(c, document.source); }},
        {"reference", [&](JsonCursor& c) { return read_json_optional(c, document.reference, read_audio_json); },
         true},
        {"program", [&](JsonCursor& c) { return read_program_json(c, document.program); }},
        {"timeline", [&](JsonCursor& c) { return read_timeline_json(c, document.timeline); }},
    };
    return read_json_record(in, "Document", fields);
}

void write_audio_json(JsonWriter& out, const Audio& audio) {
    out.begin_object();
    out.key("name");
    out.string(audio.name);
    out.key("rate");
    out.u64(audio.rate);
    out.key("frames");
    out.u64(audio.frames);
    out.end_object();
}

void write_timeline_json(JsonWriter& out, const Timeline& timeline) {
    out.begin_object();
    out.key("position");
    out.f32(timeline.position);
    out.key("repeat");
    out.boolean(timeline.repeat);
    out.key("selection");
    // A missing selection is written as an explicit null, so the key is present in every written
    // timeline.
    if (timeline.selection) {
        out.begin_object();
        out.key("start");
        out.f32(timeline.selection->start);
        out.key("end");
        out.f32(timeline.selection->end);
        out.key("loudness");
        out.f32(timeline.selection->loudness);
        out.end_object();
    } else {
        out.null();
    }
    out.end_object();
}

// Control characters are U+0000..U+001F and U+007F..U+009F; the latter C1 range is encoded as C2 80..C2 9F.
bool is_valid_track_name(std::string_view name) {
    // The limit is in bytes, so 512 two-byte characters just fill it; an empty name passes.
    if (name.size() > kMaxProjectTrackNameBytes) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7f || byte == '/' || byte == '\\') return false;
        // The pair is tested from its lead byte: C2 85 is refused, while C2 A0 passes because A0
        // lies above the range, and a C2 at the very end has no next byte to read.
        if (byte == 0xc2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return false;
        }
    }
    return true;
}

bool is_valid_audio(const Audio& audio) {
    // Both ends of each range are allowed, and a track of 0 frames is refused.
    return is_valid_track_name(audio.name) && audio.rate >= kMinTrackRate && audio.rate <= kMaxTrackRate &&
           audio.frames >= 1 && audio.frames <= kMaxTrackFrames;
}

bool in_unit_range(float x) { return x >= 0.0f && x <= 1.0f; }

}  // namespace

void write_project_document(JsonWriter& out, const Document& document) {
    out.begin_object();
    out.key("product");
    // Product and version come from the document, not from the constants, so the caller fills them
    // in before writing; a default Document would give an empty product and version 0.
    out.string(document.product);
    out.key("schemaVersion");
    out.u64(document.schema_version);
    out.key("source");
    write_audio_json(out, document.source);
    out.key("reference");
    if (document.reference) write_audio_json(out, *document.reference);
    else out.null();
    out.key("program");
    write_program_json(out, document.program);
    out.key("timeline");
    write_timeline_json(out, document.timeline);
    out.end_object();
}

Result<Document, JsonError> read_project_document(std::string_view bytes) {
    return read_json_document<Document>(bytes, read_document_json);
}

bool validate_project_program(const Document& document) {
    if (!validate_program(document.program)) return false;
    if (!in_unit_range(document.timeline.position)) return false;
    if (const std::optional<Passage>& selection = document.timeline.selection) {
        // Written as the negation of what must hold: a NaN makes its comparison false and so the
        // selection is refused, which a test such as start < 0 would miss. Start 0.25 with end
        // 0.25 is refused as empty. Loudness has no range, so it needs its own finite check.
        if (!(selection->start >= 0.0f && selection->start < selection->end && selection->end <= 1.0f &&
              std::isfinite(selection->loudness))) {
            return false;
        }
    }
    if (!is_valid_audio(document.source)) return false;
    // Having no reference is valid; one that is present must meet the same limits as the source.
    return !document.reference || is_valid_audio(*document.reference);
}

}  // namespace veltrane
