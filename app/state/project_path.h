#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// True when the file name of the path ends in the extension "vtproject", in any ASCII letter case. The
// extension is what follows the last full stop of the last component; a name whose only full stop leads
// it (".vtproject") and the name ".." have none.
bool is_project_path(std::string_view path);

// Removes, in place and keeping the order of the rest, every entry that is empty or not a project path.
void retain_project_paths(std::vector<std::string>& paths);

}  // namespace veltrane
