#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// What follows the last full stop of the path's last component; a name whose only full stop leads it
// (".vtproject") and the name ".." have none.
std::optional<std::string_view> path_extension(std::string_view path);

// The path's extension is `lower_extension` in any ASCII letter case.
bool path_has_extension(std::string_view path, std::string_view lower_extension);

// True when the file name of the path ends in the extension "vtproject", in any ASCII letter case.
bool is_project_path(std::string_view path);

// Removes, in place and keeping the order of the rest, every entry that is empty or not a project path.
void retain_project_paths(std::vector<std::string>& paths);

}  // namespace veltrane
