#pragma once
// The name of the system the program runs on, as the diagnostics and about texts give it: the kernel's
// name and the machine's architecture from uname(2), joined by a spaced middle dot ("Linux · x86_64").
// Any thread.

#include <string>

namespace veltrane::ui_kit {

// "Linux · x86_64" on this kind of machine; "Unknown" stands in for a name uname cannot give.
std::string running_platform_text();

}  // namespace veltrane::ui_kit
