#pragma once
// Opening links in the desktop's browser. Only http and https addresses are opened, through `xdg-open`
// (found in the absolute entries of PATH) started with an argument list, never a shell; the child is detached
// and collected by `reap_detached_children` (platform/process/child_process.h) once it has ended.

#include <string>
#include <string_view>

namespace veltrane::toolkit::shell {

bool is_openable_url(std::string_view url);

// False when the address is refused or the program cannot be started.
bool open_url(const std::string& url);

}  // namespace veltrane::toolkit::shell
