#include "app/shell/picker/chooser_state.h"

#include <filesystem>
#include <system_error>

namespace veltrane {
namespace {

std::vector<std::string> filter_extensions(const DialogRequest& request) {
    std::vector<std::string> extensions;
    for (const DialogFilter& filter : request.filters) {
        extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
    }
    return extensions;
}

std::optional<DialogOutcome> choose_entry(ChooserState& chooser, const FolderEntry& entry) {
    const std::string path = path_in_folder(chooser.listing.folder, entry.name);
    if (entry.folder) {
        enter_folder(chooser, path);
        return std::nullopt;
    }
    if (!is_save_chooser(chooser)) return DialogOutcome::chosen(path);
    chooser.name = entry.name;
    return choose(chooser);
}

}  // namespace

ChooserState open_chooser(DialogRequest request, const std::string& start_folder) {
    ChooserState chooser;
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
    const size_t first = has_parent_row(chooser) ? 1 : 0;
    if (row < first || row - first >= chooser.listing.entries.size()) return nullptr;
    return &chooser.listing.entries[row - first];
}

void enter_folder(ChooserState& chooser, const std::string& folder) {
    chooser.listing = list_folder(folder, filter_extensions(chooser.request));
    chooser.selected.reset();
}

void select_row(ChooserState& chooser, size_t row) {
    if (row >= chooser_row_count(chooser)) return;
    chooser.selected = row;
    const FolderEntry* entry = chooser_row_entry(chooser, row);
    if (entry && !entry->folder && is_save_chooser(chooser)) {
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
        if (!is_save_chooser(chooser) || folder_row) return activate_row(chooser, *chooser.selected);
    }
    if (!is_save_chooser(chooser)) return std::nullopt;
    chooser.name_problem = file_name_problem(chooser.name);
    if (chooser.name_problem != FileNameProblem::Fine) return std::nullopt;
    const std::string path = path_in_folder(chooser.listing.folder, chooser.name);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        enter_folder(chooser, path);
        chooser.name.clear();
        return std::nullopt;
    }
    if (std::filesystem::exists(status)) {
        chooser.replace_path = path;
        return std::nullopt;
    }
    return DialogOutcome::chosen(path);
}

std::optional<DialogOutcome> answer_replace(ChooserState& chooser, bool replace) {
    std::optional<std::string> path = std::exchange(chooser.replace_path, std::nullopt);
    if (replace && path) return DialogOutcome::chosen(std::move(*path));
    return std::nullopt;
}

}  // namespace veltrane
