#pragma once
// Opening links in the desktop's browser. Only http and https addresses are opened, through
// `xdg-open` started with an argument list (never a shell); the child is reaped without waiting.

#include <string>
#include <string_view>

namespace veltrane::toolkit::shell {

bool is_openable_url(std::string_view url);

// False when the address is refused or the program cannot be started.
bool open_url(const std::string& url);

// Collects children that have ended; called once per frame.
void reap_finished_children();

}  // namespace veltrane::toolkit::shell
