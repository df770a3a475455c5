#pragma once
// The preset library: the user's own presets, each a small "vtvoice" bundle named by its UUID in one folder
// that several instances of the program and the plug-in share. Every change takes the exclusive lock file
// ".library.lock" in the folder without waiting and names the revision it saw, so a preset changed elsewhere
// meanwhile is never overwritten. Every request answers the whole library, read anew from the folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/api/engine_error.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_spec.h"
#include "engine/documents/library_entry.h"
#include "engine/documents/preset_documents.h"
#include "engine/documents/uuid.h"

namespace veltrane {

inline constexpr std::string_view kLibraryLockFile = ".library.lock";

namespace library_request {
struct List {};
struct Save {
    std::string name;
};
struct Rename {
    std::string name;
    Uuid id;
    Uuid revision;
};
struct Replace {  // the request's Patch over the entry, keeping its name
    Uuid id;
    Uuid revision;
};
struct Delete {
    Uuid id;
    Uuid revision;
};
}  // namespace library_request

// Sent with a Patch that only Save and Replace use. The variant's index is the request's kind.
using LibraryRequest = std::variant<library_request::List, library_request::Save, library_request::Rename,
                                    library_request::Replace, library_request::Delete>;

struct LibraryChange {
    Uuid id;
    Uuid revision;
};

struct Library {
    std::vector<LibraryEntry> entries;    // sorted by preset_name_key, ties in file-name order
    uint64_t skipped = 0;                 // files that could not be listed
    std::optional<LibraryChange> changed;  // the entry this request wrote
};

// A failure names the entry file, the lock file or the folder it concerns and the cause, when there are any.
using LibraryReply = Result<Library, FailureReport>;

struct LibraryContext {
    std::filesystem::path folder;
    BundleSpec spec;
};

LibraryContext preset_library_spec(std::filesystem::path folder);

// Serves one request. Changing requests create the folder and hold the lock while they run; List takes
// no lock and creates nothing.
LibraryReply handle_preset_request(const LibraryContext& context, const LibraryRequest& request, const Patch& patch);

// An entry file as it was read: its file stem (not yet checked to be a UUID) and its document.
struct StoredEntry {
    std::string stem;
    library_entry::Document document;
};

struct LibraryListing {
    std::vector<StoredEntry> entries;   // by file stem, bytewise
    std::vector<std::string> problems;  // one text per "vtvoice" file that could not be read
};

// Reads every regular "vtvoice" file of the folder; a missing folder is an empty library.
Result<LibraryListing, BundleError> read_preset_library(const LibraryContext& context);

// Publishes the document as the entry file of `id_text` (a temporary file in the folder, then replaced).
Result<void, BundleError> write_library_entry(const LibraryContext& context, std::string_view id_text,
                                              const library_entry::Document& document);

// The folder joined with the id text and the extension; the id text must be 1 to 96 ASCII letters, digits,
// "-" and "_".
Result<std::filesystem::path, BundleError> library_entry_file_name(const LibraryContext& context,
                                                                   std::string_view id_text);

// PresetName when the trimmed name breaks the name rule, Duplicate when another entry than `excluded`
// has the same name ignoring case.
Result<void, EngineError> check_preset_name(const std::vector<LibraryEntry>& entries, std::string_view name,
                                            const std::optional<LibraryChange>& excluded);

// Whether the entry's Patch is the current one with Input at 0 and Bypass off, the form presets are stored in.
bool patch_matches_current(const LibraryEntry& entry, const Patch& current);

// The Patch as the library stores it: Input 0 and Bypass off.
Patch library_patch(Patch patch);

}  // namespace veltrane
