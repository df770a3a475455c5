/*
 * Holds the chooser's behaviour apart from its drawing: every function works on one ChooserState,
 * with its listing, selected row, typed name and pending replace question. Rows and typed text
 * both lead to either another folder or an outcome; an empty result means the dialog stays open.
 * When a save meets an existing file, the path is put in replace_path and answer_replace finishes
 * or drops it.
 */
#include "app/shell/picker/chooser_state.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// The filters are merged, so a file matching any one of them is listed.
std::vector<std::string> filter_extensions(const DialogRequest& request) {
    std::vector<std::string> extensions;
    for (const DialogFilter& filter : request.filters) {
        extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
    }
    return extensions;
}

void list_again(ChooserState& chooser, const std::string& folder) {
    // `folder` may be the listing's own folder string, as when hidden entries are switched, so it
    // must not be read after this assignment. The selection goes too, being a row number of the
    // old listing.
    chooser.listing = list_folder(folder, filter_extensions(chooser.request), chooser.show_hidden);
    chooser.selected.reset();
}

bool is_folder_at(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<DialogOutcome> choose_typed_path(ChooserState& chooser);

std::optional<DialogOutcome> choose_entry(ChooserState& chooser, const FolderEntry& entry) {
    // Built first because `entry` lives in the listing that enter_folder replaces; it must not be
    // used after that call.
    const std::string path = path_in_folder(chooser.listing.folder, entry.name);
    if (entry.folder) {
        enter_folder(chooser, path);
        return std::nullopt;
    }
    if (!is_save_chooser(chooser)) return DialogOutcome::chosen(path);
    chooser.name = entry.name;
    chooser.selected.reset();
    // Picking a file to save over takes the same route as typing its name, so the replace question
    // is asked here as well.
    return choose_typed_path(chooser);
}

// The typed text names a file to save: refused when it names no file or its folder does not exist; asks
// first when the file exists.
std::optional<DialogOutcome> save_at(ChooserState& chooser, const std::string& path) {
    const std::string_view typed = chooser.name;
    if (typed.ends_with('/')) {
        chooser.name_problem = FileNameProblem::NotFound;  // a folder that does not exist
        return std::nullopt;
    }
    const std::string file_name = fs::path(path).filename().string();
    if (file_name.empty() || file_name == "." || file_name == "..") {
        chooser.name_problem = FileNameProblem::Empty;
        return std::nullopt;
    }
    if (!is_folder_at(parent_folder(path))) {
        chooser.name_problem = FileNameProblem::NotFound;
        return std::nullopt;
    }
    std::error_code error;
    // symlink_status looks at the link itself, so even a link whose target is gone counts as
    // existing and asks first.
    if (fs::exists(fs::symlink_status(path, error))) {
        chooser.replace_path = path;
        return std::nullopt;
    }
    return DialogOutcome::chosen(path);
}

std::optional<DialogOutcome> choose_typed_path(ChooserState& chooser) {
    chooser.name_problem = FileNameProblem::Fine;
    const std::string path = resolve_typed_path(chooser.listing.folder, chooser.name);
    if (path.empty()) {
        if (is_save_chooser(chooser)) chooser.name_problem = FileNameProblem::Empty;
        return std::nullopt;
    }
    // A folder is entered rather than chosen, in both modes. Its canonical path keeps ".." steps
    // and links out of the listing's folder, from which the parent is later derived.
    if (is_folder_at(path)) {
        std::error_code error;
        const fs::path canonical = fs::canonical(path, error);
        enter_folder(chooser, error ? path : canonical.string());
        // The typed text was the folder's path, so the proposed file name is put back for the
        // save.
        if (is_save_chooser(chooser)) chooser.name = chooser.request.save_name.value_or("");
        return std::nullopt;
    }
    if (is_save_chooser(chooser)) return save_at(chooser, path);
    std::error_code error;
    // Unlike the save check this follows links: a link without a target can't be opened and is
    // reported as not found.
    if (fs::exists(fs::status(path, error))) return DialogOutcome::chosen(path);
    chooser.name_problem = FileNameProblem::NotFound;
    return std::nullopt;
}

}  // namespace

ChooserState open_chooser(DialogRequest request, const std::string& start_folder) {
    ChooserState chooser;
    // Taken before the request is moved into the chooser on the next line.
    chooser.name = request.save_name.value_or("");
    chooser.request = std::move(request);
    enter_folder(chooser, start_folder);
    return chooser;
}

bool is_save_chooser(const ChooserState& chooser) { return chooser.request.save_name.has_value(); }

bool has_parent_row(const ChooserState& chooser) { return chooser.listing.folder != "/"; }

size_t chooser_row_count(const ChooserState& chooser) {
    return chooser.listing.entries.size() + (has_parent_row(chooser) ? 1 : 0);
}

const FolderEntry* chooser_row_entry(const ChooserState& chooser, size_t row) {
    // With a parent row, row 0 is the parent and row 1 is entries[0]; in "/" row 0 is entries[0].
    // Null stands for the parent row and for a row past the end alike, so callers that must tell
    // them apart check the row count first.
    const size_t first = has_parent_row(chooser) ? 1 : 0;
    if (row < first || row - first >= chooser.listing.entries.size()) return nullptr;
    return &chooser.listing.entries[row - first];
}

void enter_folder(ChooserState& chooser, const std::string& folder) {
    list_again(chooser, folder);
    if (!is_save_chooser(chooser)) chooser.name.clear();
    chooser.name_problem = FileNameProblem::Fine;
}

void show_hidden_entries(ChooserState& chooser, bool show) {
    // Returning early keeps the selection, which a new listing would clear.
    if (chooser.show_hidden == show) return;
    chooser.show_hidden = show;
    list_again(chooser, chooser.listing.folder);
}

// Going up from "/a/b" to "/a" lands on the row named "b", so the person keeps their place. If
// that row isn't listed, for instance because it is hidden, the first entry is used.
size_t row_after_leaving(const ChooserState& chooser, const std::string& left) {
    const size_t first = has_parent_row(chooser) ? 1 : 0;
    if (parent_folder(left) == chooser.listing.folder) {
        const std::string name = fs::path(left).filename().string();
        for (size_t row = first; row < chooser_row_count(chooser); ++row) {
            if (chooser_row_entry(chooser, row)->name == name) return row;
        }
    }
    // Held within the rows that exist: an empty folder with a parent row has count 1 and first 1,
    // giving min(1, 0) = 0, the parent row. An empty "/" also gives 0.
    return std::min(first, std::max<size_t>(chooser_row_count(chooser), 1) - 1);
}

void select_row(ChooserState& chooser, size_t row) {
    if (row >= chooser_row_count(chooser)) return;
    chooser.selected = row;
    const FolderEntry* entry = chooser_row_entry(chooser, row);
    // A folder row leaves the typed name alone, so a save name survives browsing.
    if (entry && !entry->folder) {
        chooser.name = entry->name;
        chooser.name_problem = FileNameProblem::Fine;
    }
}

std::optional<DialogOutcome> activate_row(ChooserState& chooser, size_t row) {
    if (row >= chooser_row_count(chooser)) return std::nullopt;
    if (const FolderEntry* entry = chooser_row_entry(chooser, row)) return choose_entry(chooser, *entry);
    enter_folder(chooser, parent_folder(chooser.listing.folder));
    return std::nullopt;
}

std::optional<DialogOutcome> choose(ChooserState& chooser) {
    if (chooser.selected) {
        const FolderEntry* entry = chooser_row_entry(chooser, *chooser.selected);
        const bool folder_row = entry == nullptr || entry->folder;
        // In a save the typed name decides over a selected file, since it may have been edited
        // after the selection. A selected folder or parent row is entered first in both modes.
        if (!is_save_chooser(chooser) || folder_row) return activate_row(chooser, *chooser.selected);
    }
    return choose_typed_path(chooser);
}

std::optional<DialogOutcome> answer_replace(ChooserState& chooser, bool replace) {
    // Taking the path out closes the question whatever the answer; a refusal returns to the
    // chooser with the name still typed.
    std::optional<std::string> path = std::exchange(chooser.replace_path, std::nullopt);
    if (replace && path) return DialogOutcome::chosen(std::move(*path));
    return std::nullopt;
}

}  // namespace veltrane
