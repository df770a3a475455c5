#pragma once

#include <string_view>

namespace veltrane {

// True when the file name of the path ends in the extension "vtproject", in any ASCII letter case. The
// extension is what follows the last full stop of the last component; a name whose only full stop leads
// it (".vtproject") and the name ".." have none.
bool is_project_path(std::string_view path);

}  // namespace veltrane
