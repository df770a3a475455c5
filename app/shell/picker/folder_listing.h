#pragma once
// What the program's own file chooser lists: a folder's sub-folders, then its files that match the
// dialog's filter (the extension in any letter case), each group in byte order, hidden entries left out;
// and the rules for a typed file name. No UI; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

struct FolderEntry {
    std::string name;
    bool folder = false;
    bool operator==(const FolderEntry&) const = default;
};

struct FolderListing {
    std::string folder;  // absolute
    std::vector<FolderEntry> entries;
    bool readable = true;  // false: the folder could not be listed, and `entries` is empty
};

// Lists `folder`. Entries are followed through symbolic links; ones that point nowhere are left out.
FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions);

// The folder a chooser opens in: `preferred` when it is an existing folder, else $HOME, else "/".
std::string chooser_start_folder(const std::string& preferred);

// The folder above `folder`; "/" stays "/".
std::string parent_folder(const std::string& folder);

// `name` inside `folder`.
std::string path_in_folder(const std::string& folder, std::string_view name);

// Why a typed file name is refused: Empty (nothing, or only "." or ".."), Slash (it holds a "/"), or Fine.
enum class FileNameProblem { Fine, Empty, Slash };
FileNameProblem file_name_problem(std::string_view name);

}  // namespace veltrane
