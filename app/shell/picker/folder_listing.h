#pragma once
// What the program's own file chooser lists: a folder's sub-folders, then its files that match the
// dialog's filter (the extension in any letter case), each group in byte order, hidden entries only when
// asked for; where it starts; and how a typed name or path is read. No UI; any thread.

#include <optional>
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

// Lists `folder`, with the entries whose names start with "." when `hidden`. Entries are followed through
// symbolic links; ones that point nowhere are left out.
FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions, bool hidden);

// The first of `preferred` that is an existing absolute folder, canonical (no "..", links or trailing "/");
// none when there is none. Every dialog starts there, the desktop's as well as the program's own.
std::optional<std::string> first_existing_folder(const std::vector<std::string>& preferred);

// The folder the program's own chooser opens in: first_existing_folder, else $HOME, else "/".
std::string chooser_start_folder(const std::vector<std::string>& preferred);

// The folder above `folder`; "/" stays "/".
std::string parent_folder(const std::string& folder);

// `name` inside `folder`.
std::string path_in_folder(const std::string& folder, std::string_view name);

// A name or path typed into the chooser as an absolute path: "~" and "~/…" start in $HOME, a relative path
// in `folder`; "." and ".." are resolved and a trailing "/" dropped. Empty for an empty text.
std::string resolve_typed_path(const std::string& folder, std::string_view typed);

// Why a typed name or path is refused: Empty (nothing, or no file name in it), NotFound (no such file to
// open, or no such folder to save in), or Fine.
enum class FileNameProblem { Fine, Empty, NotFound };

}  // namespace veltrane
