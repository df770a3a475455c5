/*
 * Keeps each preset as one bundle file in a folder, named after the entry's id.
 * handle_preset_request carries a request from start to end: it locks the library unless the
 * request only lists, reads the folder afresh, drops entries unfit to list, applies the request to
 * the files and the list, then sorts the list and returns it. An existing entry is changed only
 * when both its id and its revision match, so a request based on an old list ends in Conflict. The
 * functions that read, write and check single parts take no lock themselves.
 */
#include "engine/documents/preset_library.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "engine/bundle/bundle_reader.h"
#include "engine/bundle/bundle_writer.h"
#include "base/unicode_text.h"
#include "engine/documents/preset_names.h"
#include "platform/files/lock_file.h"
#include "platform/files/folders.h"

namespace veltrane {
namespace {

// Written into each entry and also used as both the lowest and highest version the bundle spec
// accepts.
constexpr uint32_t kLibrarySchemaVersion = 1;
// Wider than the 36 characters of a UUID's usual text, because library_entry_file_name also
// receives stems found on disk, which need not be UUIDs.
constexpr std::size_t kMaxIdTextBytes = 96;

// Lets read_preset_library return from any point in its loop without leaking the open folder.
// unique_ptr does not call the deleter for a null pointer, so a failed opendir needs no care.
struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using OpenDirectory = std::unique_ptr<DIR, DirectoryCloser>;

// Leaves out the dot and the slash, so an id can neither add an extension nor lead out of the
// library's folder.
bool is_id_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The file stem when `name` is "<stem>.<extension>" with a non-empty stem; dot files have no extension.
std::optional<std::string_view> stem_with_extension(std::string_view name, std::string_view extension) {
    // The last dot decides: "a.b.vtvoice" has the stem "a.b", while ".vtvoice" has its only dot at
    // 0 and gives none.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    if (name.substr(dot + 1) != extension) return std::nullopt;
    return name.substr(0, dot);
}

// The entry's own file when it can be listed: a regular file (never a folder, a link or a device, which
// could block a read) with the library's extension and a stem that is valid text.
Result<std::optional<std::string>, IoError> entry_stem(int folder_fd, const char* name, std::string_view extension) {
    // Has three outcomes: a stem to read, an empty optional for an item to pass over silently, and
    // an error that ends the listing.
    const std::string_view text(name);
    const std::optional<std::string_view> stem = stem_with_extension(text, extension);
    if (!stem || !is_valid_utf8(text)) return std::optional<std::string>();
    struct stat info {};
    // Looking the name up relative to the open folder keeps the check on the folder being listed,
    // even if its path changes meanwhile. AT_SYMLINK_NOFOLLOW describes the link itself, which
    // then fails the S_ISREG test.
    if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // A file another instance removed since the folder was listed is simply no longer there.
        if (errno == ENOENT) return std::optional<std::string>();
        return fail(system_io_error(errno));
    }
    if (!S_ISREG(info.st_mode)) return std::optional<std::string>();
    return std::optional<std::string>(std::string(*stem));
}

Result<library_entry::Document, BundleError> read_entry_file(const LibraryContext& context, std::string_view stem) {
    Result<std::filesystem::path, BundleError> path = library_entry_file_name(context, stem);
    if (!path) return fail(path.error());
    const DocumentReader<library_entry::Document> reader = read_library_document;
    auto opened = read_project_bundle(context.spec, *path, reader);
    if (!opened) return fail(opened.error());
    // Only the document is moved out; the rest of the opened bundle is dropped here.
    return std::move(opened->document);
}

// A stored entry worth listing, with its parsed id; none when it is to be counted as skipped.
std::optional<LibraryEntry> listed_entry(StoredEntry stored) {
    Result<Uuid, std::string> id = parse_uuid(stored.stem);
    // The text must match exactly, not merely parse. Rename, Replace and Delete rebuild the file
    // name from uuid_text(id), so a stem spelt any other way would send them to a different file.
    if (!id || uuid_text(*id) != stored.stem) return std::nullopt;
    // The same rules apply when an entry is written, so what is listed here can be renamed without
    // its stored sound being refused.
    if (!is_valid_preset_name(stored.document.name) || !validate_patch(stored.document.patch)) return std::nullopt;
    return LibraryEntry{std::move(stored.document.name), stored.document.patch, *id, stored.document.revision};
}

// Matching the id alone would also find an entry that was rewritten since the caller saw it.
// Callers must compare the result with end() before using it.
std::vector<LibraryEntry>::iterator find_entry(std::vector<LibraryEntry>& entries, const Uuid& id,
                                               const Uuid& revision) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const LibraryEntry& e) { return e.id == id && e.revision == revision; });
}

// Computes each key once instead of at every comparison. Entries with equal keys keep their
// earlier order, because the sort is stable.
void sort_by_name_key(std::vector<LibraryEntry>& entries) {
    std::vector<std::pair<std::string, LibraryEntry>> keyed;
    keyed.reserve(entries.size());
    // std::move is only a cast here; the entry is moved when the pair is built, after the key has
    // been computed from its name.
    for (LibraryEntry& entry : entries) keyed.emplace_back(preset_name_key(entry.name), std::move(entry));
    // std::string compares as unsigned bytes (char_traits<char>::lt), so this is UTF-8 byte order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // What is left in `entries` has been moved from, so it is cleared before the sorted entries
    // return.
    entries.clear();
    for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
}

// The failure of a request about the file at `path`.
FailureReport failure_at(EngineError error, const std::filesystem::path& path, std::string cause) {
    return {error, display_path(path), std::move(cause)};
}

// A name the library refuses, with the rule it breaks or the preset it clashes with.
FailureReport name_failure(EngineError error, std::string_view name, const std::vector<LibraryEntry>& entries) {
    // Trimmed as in check_preset_name, so the message quotes the name that was actually judged.
    const std::string trimmed = trim_preset_name(name);
    if (error == EngineError::PresetName) {
        return {error, {}, "the name \"" + trimmed + "\" is empty, longer than " +
                               std::to_string(kMaxPresetNameCharacters) + " characters or holds a control character"};
    }
    // check_preset_name reports only the kind of error, so the search by key is repeated to find
    // the entry to quote. The message shows the stored spelling, which may differ from the
    // requested one.
    const std::string key = preset_name_key(trimmed);
    for (const LibraryEntry& entry : entries) {
        if (preset_name_key(entry.name) == key) {
            return {error, {}, "the library already has a preset named \"" + entry.name + "\""};
        }
    }
    return {error, {}, {}};
}

// Applies one request to the listed entries of a library that is locked when the request changes it.
class RequestApplier {
public:
    // Keeps references only, so all three arguments must outlive the applier. std::visit picks the
    // overload for the request's type, and after a success library_ already shows the new state.
    RequestApplier(const LibraryContext& context, Library& library, const Patch& patch)
        : context_(context), library_(library), patch_(patch) {}

    // The entries read from the folder are the answer, so there is nothing to apply.
    Result<void, FailureReport> operator()(const library_request::List&) { return {}; }

    Result<void, FailureReport> operator()(const library_request::Save& request) {
        if (auto checked = check_name(request.name, std::nullopt); !checked) return checked;
        // A new random id gives the preset a file of its own, and library_patch clears the two
        // settings that presets do not keep.
        return write(new_random_uuid(), request.name, library_patch(patch_));
    }

    Result<void, FailureReport> operator()(const library_request::Rename& request) {
        const auto entry = find_entry(library_.entries, request.id, request.revision);
        if (entry == library_.entries.end()) return fail(changed_elsewhere(request.id));
        // The entry itself is left out of the duplicate check; otherwise a new name with the same
        // key as its present one would clash with itself.
        if (auto checked = check_name(request.name, LibraryChange{request.id, request.revision}); !checked) {
            return checked;
        }
        // Passes the stored sound on, not patch_, so a rename never picks up the current settings.
        return write(request.id, request.name, entry->patch);
    }

    Result<void, FailureReport> operator()(const library_request::Replace& request) {
        const auto entry = find_entry(library_.entries, request.id, request.revision);
        if (entry == library_.entries.end()) return fail(changed_elsewhere(request.id));
        // The name needs no new check because it stays the same. It is passed as a view into the
        // list, which `write` must copy before it drops the entry.
        return write(request.id, entry->name, library_patch(patch_));
    }

    Result<void, FailureReport> operator()(const library_request::Delete& request) {
        const auto entry = find_entry(library_.entries, request.id, request.revision);
        if (entry == library_.entries.end()) return fail(changed_elsewhere(request.id));
        Result<std::filesystem::path, BundleError> path = library_entry_file_name(context_, uuid_text(request.id));
        if (!path) return fail(FailureReport{EngineError::Preset, {}, path.error().text()});
        // The file goes first and the list entry second, so a failed unlink leaves both in place.
        // A file that is already gone is reported as a failure too.
        if (::unlink(path->c_str()) != 0) {
            return fail(failure_at(EngineError::Write, *path, "removing the entry: " + os_error_text(errno)));
        }
        // The iterator is still valid, as nothing has altered the list since find_entry.
        // library_.changed is not set for a deletion.
        library_.entries.erase(entry);
        return {};
    }

private:
    Result<void, FailureReport> check_name(std::string_view name, const std::optional<LibraryChange>& excluded) {
        if (auto checked = check_preset_name(library_.entries, name, excluded); !checked) {
            return fail(name_failure(checked.error(), name, library_.entries));
        }
        return {};
    }

    // The entry the request names is gone, or another window wrote it since this one listed the library.
    FailureReport changed_elsewhere(const Uuid& id) const {
        // If no path can be formed, the conflict is still reported, only with an empty path.
        Result<std::filesystem::path, BundleError> path = library_entry_file_name(context_, uuid_text(id));
        return {EngineError::Conflict, path ? display_path(*path) : std::string(),
                "the entry was changed or removed by another window since the library was listed"};
    }

    // Shared end of Save, Rename and Replace: check the sound, write the file, then bring the list
    // into line. The list is altered only after the file was written, so a failure leaves it as it
    // was read.
    Result<void, FailureReport> write(const Uuid& id, std::string_view name, const Patch& patch) {
        // library_patch resets just two values, so for Save and Replace this is the check that
        // covers the rest of the current sound.
        if (!validate_patch(patch)) {
            return fail(FailureReport{EngineError::Preset, {}, "the sound holds a value outside its range"});
        }
        // Each write draws a new revision. If windows A and B both listed an entry at revision r1
        // and A renames it, the file now holds r2; B's Replace still names r1, finds no match and
        // gets Conflict.
        library_entry::Document document{std::string(kPresetProduct), kLibrarySchemaVersion, new_random_uuid(),
                                         trim_preset_name(name), patch};
        if (auto written = write_library_entry(context_, uuid_text(id), document); !written) {
            Result<std::filesystem::path, BundleError> path = library_entry_file_name(context_, uuid_text(id));
            return fail(failure_at(EngineError::Write, path ? *path : context_.folder, written.error().text()));
        }
        // `name` and `patch` may belong to the entry dropped here; only the document's copies are used after.
        const Uuid entry_id = id;
        // Removes the old state for Rename and Replace; for Save no entry has this id yet and
        // nothing is erased.
        std::erase_if(library_.entries, [&](const LibraryEntry& e) { return e.id == entry_id; });
        library_.changed = LibraryChange{entry_id, document.revision};
        // Appended at the end whatever its name; handle_preset_request sorts afterwards. The name
        // is moved here, so document.name must not be read after this line.
        library_.entries.push_back({std::move(document.name), document.patch, entry_id, document.revision});
        return {};
    }

    const LibraryContext& context_;
    Library& library_;
    const Patch& patch_;
};

// Takes the library's lock without waiting: Busy while another holder has it, Write when the lock file cannot
// be made or opened (a folder, a FIFO or a device in its place).
Result<ExclusiveLockFile, FailureReport> lock_library(const LibraryContext& context) {
    // The lock file lives inside the folder, so the folder has to exist first. The first changing
    // request therefore creates the library, while a List does not.
    if (auto created = ensure_directory(context.folder.string()); !created) {
        return fail(failure_at(EngineError::Write, context.folder, "creating library: " + created.error().message));
    }
    const std::filesystem::path lock_path = context.folder / kLibraryLockFile;
    Result<ExclusiveLockFile, LockFileError> taken = try_lock_file(lock_path.string());
    if (taken) return std::move(taken).value();
    // Held is told apart because another attempt may succeed once the holder lets go; other
    // failures concern the lock file itself.
    if (taken.error().failure == LockFailure::Held) {
        return fail(failure_at(EngineError::Busy, lock_path,
                               "another window or plug-in holds the library's lock: " + taken.error().error.message));
    }
    return fail(failure_at(EngineError::Write, lock_path, taken.error().error.message));
}

}  // namespace

LibraryContext preset_library_spec(std::filesystem::path folder) {
    BundleSpec spec;
    spec.product = std::string(kPresetProduct);
    spec.extension = "vtvoice";
    spec.min_schema_version = kLibrarySchemaVersion;
    spec.max_schema_version = kLibrarySchemaVersion;
    spec.max_entries = 2;
    spec.max_manifest_bytes = 8'192;
    spec.max_document_bytes = 16'384;
    spec.max_asset_bytes = 1;
    // The sum of the manifest and document limits: 8'192 + 16'384 = 24'576.
    spec.max_expanded_bytes = 24'576;
    spec.max_compression_ratio = 200;
    spec.max_entry_name_bytes = 255;
    spec.max_original_name_bytes = 255;
    return {std::move(folder), std::move(spec)};
}

Result<std::filesystem::path, BundleError> library_entry_file_name(const LibraryContext& context,
                                                                   std::string_view id_text) {
    // all_of is true for an empty range, so emptiness needs its own test. The check runs before
    // any path is built, for ids from requests and for stems from the folder alike.
    if (id_text.empty() || id_text.size() > kMaxIdTextBytes || !std::all_of(id_text.begin(), id_text.end(), is_id_character)) {
        return fail(bundle_error::InvalidDocument{"invalid library entry ID"});
    }
    // read_preset_library normalises the extension in the same way, so the files written under
    // this name are the ones it looks for.
    Result<std::string, BundleError> extension = normalize_extension(context.spec);
    if (!extension) return fail(extension.error());
    return context.folder / (std::string(id_text) + "." + *extension);
}

Result<LibraryListing, BundleError> read_preset_library(const LibraryContext& context) {
    Result<std::string, BundleError> extension = normalize_extension(context.spec);
    if (!extension) return fail(extension.error());
    LibraryListing listing;
    OpenDirectory folder(::opendir(context.folder.c_str()));
    if (!folder) {
        // A library whose folder does not exist yet is empty, not broken.
        if (errno == ENOENT) return listing;
        return fail(io_error_at(context.folder, "reading library", system_io_error(errno)));
    }
    std::vector<std::string> stems;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells which. It is
        // cleared on every pass because calls made in the loop body, such as fstatat, may have set
        // it.
        errno = 0;
        const dirent* item = ::readdir(folder.get());
        if (!item) {
            if (errno != 0) return fail(io_error_at(context.folder, "reading library entry", system_io_error(errno)));
            break;
        }
        // The stem comes back as its own string, since the next readdir may overwrite d_name.
        Result<std::optional<std::string>, IoError> stem = entry_stem(::dirfd(folder.get()), item->d_name, *extension);
        if (!stem) return fail(io_error_at(context.folder / item->d_name, "reading library entry", stem.error()));
        if (*stem) stems.push_back(std::move(**stem));
    }
    // readdir promises no order; sorting makes entries and problems come out the same way for the
    // same files.
    std::sort(stems.begin(), stems.end());  // bytewise: std::string compares unsigned chars
    for (std::string& stem : stems) {
        Result<library_entry::Document, BundleError> document = read_entry_file(context, stem);
        // One unreadable entry does not hide the others: it is noted as a problem and the loop
        // goes on. Failures while scanning the folder, by contrast, end the whole listing.
        if (!document) {
            const std::filesystem::path file = context.folder / (stem + "." + *extension);
            // The stem is still needed for this message, which is why it is moved only further
            // down, once the document has been read.
            listing.problems.push_back(display_path(file) + ": " + document.error().text());
            continue;
        }
        listing.entries.push_back({std::move(stem), std::move(*document)});
    }
    return listing;
}

Result<void, BundleError> write_library_entry(const LibraryContext& context, std::string_view id_text,
                                              const library_entry::Document& document) {
    Result<std::filesystem::path, BundleError> target = library_entry_file_name(context, id_text);
    if (!target) return fail(target.error());
    // Needed here as well as in lock_library, because this function can be called without the
    // lock.
    if (auto created = ensure_directory(context.folder.string()); !created) {
        return fail(io_error_at(context.folder, "creating library", created.error()));
    }
    auto written = write_project_bundle(
        context.spec, *target, [&](JsonWriter& out) { write_library_document(out, document); }, {});
    if (!written) return fail(written.error());
    return {};
}

Result<void, EngineError> check_preset_name(const std::vector<LibraryEntry>& entries, std::string_view name,
                                            const std::optional<LibraryChange>& excluded) {
    const std::string trimmed = trim_preset_name(name);
    if (!is_valid_preset_name(trimmed)) return fail(EngineError::PresetName);
    // Names are compared by key, so two names that differ as text still clash when their keys are
    // equal.
    const std::string key = preset_name_key(trimmed);
    for (const LibraryEntry& entry : entries) {
        // Skips an entry only when id and revision both match, the same test as in find_entry.
        if (excluded && entry.id == excluded->id && entry.revision == excluded->revision) continue;
        if (preset_name_key(entry.name) == key) return fail(EngineError::Duplicate);
    }
    return {};
}

// Works on its own copy, so the caller's patch keeps its Input and Bypass values.
Patch library_patch(Patch patch) {
    set_patch_value(patch, ParamId::Input, 0.0f);
    set_patch_value(patch, ParamId::Bypass, 0.0f);
    return patch;
}

bool patch_matches_current(const LibraryEntry& entry, const Patch& current) {
    // The current patch gets the same reset as a saved one, so changing only Input or Bypass does
    // not break the match. The entry's patch is compared as stored: a file that holds another
    // value for either never matches.
    return entry.patch == library_patch(current);
}

LibraryReply handle_preset_request(const LibraryContext& context, const LibraryRequest& request, const Patch& patch) {
    // Held until the reply is built; dropping it closes the lock file, which releases the lock.
    std::optional<ExclusiveLockFile> lock;
    // A List reads without the lock, so it neither waits for a writer nor fails with Busy.
    if (!std::holds_alternative<library_request::List>(request)) {
        Result<ExclusiveLockFile, FailureReport> taken = lock_library(context);
        if (!taken) return fail(taken.error());
        lock.emplace(std::move(taken).value());
    }

    // Read after the lock is taken, so that the name and revision checks rest on the state the
    // change is applied to, with no other lock holder writing in between.
    Result<LibraryListing, BundleError> listing = read_preset_library(context);
    if (!listing) return fail(failure_at(EngineError::Preset, context.folder, listing.error().text()));
    Library library;
    // Counts unreadable files first, then the readable ones that listed_entry turns down. With
    // five files, one corrupt and one with an invalid name, three entries are listed and skipped
    // is 2.
    library.skipped = listing->problems.size();
    for (StoredEntry& stored : listing->entries) {
        if (std::optional<LibraryEntry> entry = listed_entry(std::move(stored))) {
            library.entries.push_back(std::move(*entry));
        } else {
            ++library.skipped;
        }
    }

    // On failure the report alone is returned and the list read above is discarded.
    if (auto applied = std::visit(RequestApplier{context, library, patch}, request); !applied) {
        return fail(applied.error());
    }
    // Must come after the request is applied, since a written entry sits at the end of the list
    // until now.
    sort_by_name_key(library.entries);
    return library;
}

}  // namespace veltrane
