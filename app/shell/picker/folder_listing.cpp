/*
 * Reads folders and turns folder and file names into paths for the file chooser. Listing and the
 * search for a start folder ask the disk and report failure in their results, through error codes
 * instead of exceptions. Joining, going up and resolving typed text work on the path's text alone,
 * so a resolved path need not exist. Nothing is kept between calls; $HOME is read afresh each time
 * it is needed.
 */
#include "app/shell/picker/folder_listing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/unicode_text.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

bool matches_filter(std::string_view name, const std::vector<std::string>& extensions) {
    const size_t dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension, so ".wav" does not match while
    // ".hidden.wav" does. Only the name's extension is lowered here: `extensions` must already be
    // in lower case.
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string extension = to_ascii_lower_case(name.substr(dot + 1));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions, bool hidden) {
    FolderListing listing{folder, {}, true};
    std::error_code error;
    fs::directory_iterator it(folder, error);
    std::vector<FolderEntry> folders, files;
    // A failed increment also ends the loop; `error` then tells it apart from a finished listing.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || (!hidden && name.front() == '.')) continue;
        std::error_code status_error;
        const fs::file_status status = it->status(status_error);  // follows links
        if (status_error) continue;
        if (fs::is_directory(status)) {
            folders.push_back({std::move(name), true});
        } else if (fs::is_regular_file(status) && matches_filter(name, extensions)) {
            files.push_back({std::move(name), false});
        }
    }
    if (error) {
        // A failure halfway drops the entries gathered so far, so a partial listing is never shown
        // as complete.
        listing.readable = false;
        return listing;
    }
    const auto by_bytes = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), by_bytes);
    std::sort(files.begin(), files.end(), by_bytes);
    listing.entries = std::move(folders);
    listing.entries.insert(listing.entries.end(), files.begin(), files.end());
    return listing;
}

std::optional<std::string> first_existing_folder(const std::vector<std::string>& preferred) {
    for (const std::string& candidate : preferred) {
        if (candidate.empty() || candidate.front() != '/' || !is_folder(candidate)) continue;
        std::error_code error;
        const fs::path canonical = fs::canonical(candidate, error);
        if (!error) return canonical.string();
    }
    return std::nullopt;
}

std::string chooser_start_folder(const std::vector<std::string>& preferred) {
    const char* home = std::getenv("HOME");
    std::vector<std::string> candidates = preferred;
    // $HOME goes last; when unset it becomes an empty candidate, which is skipped.
    candidates.emplace_back(home ? home : "");
    return first_existing_folder(candidates).value_or("/");
}

std::string parent_folder(const std::string& folder) {
    const fs::path parent = fs::path(folder).parent_path();
    return parent.empty() ? "/" : parent.string();
}

std::string path_in_folder(const std::string& folder, std::string_view name) {
    return (fs::path(folder) / fs::path(name)).string();
}

std::string resolve_typed_path(const std::string& folder, std::string_view typed) {
    if (typed.empty()) return {};
    fs::path path;
    const char* home = std::getenv("HOME");
    const bool from_home = home && *home && (typed == "~" || typed.starts_with("~/"));
    if (from_home) {
        // For "~" the substring is empty and the join leaves a trailing "/", which the loop below
        // removes; "~/Music/" contributes "Music/".
        path = fs::path(home) / fs::path(typed.substr(std::min<size_t>(2, typed.size())));
    } else if (typed.front() == '/') {
        path = fs::path(typed);
    } else {
        path = fs::path(folder) / fs::path(typed);
    }
    // "/tmp//x/" becomes "/tmp/x/" and then "/tmp/x"; the size test keeps "/" itself.
    std::string resolved = path.lexically_normal().string();
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    return resolved;
}

}  // namespace veltrane
