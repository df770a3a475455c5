#pragma once
// Handing a link, file or folder to the desktop: xdg-open, found in the absolute entries of PATH only, started
// with the target as its only argument, never through a shell. The caller waits for the child or detaches it.

#include <string>

#include "base/result.h"
#include "platform/process/child_process.h"

namespace veltrane {

// The started xdg-open; ENOENT when no absolute PATH entry holds one, else the start's own error.
Result<ChildProcess, ProcessStartError> start_xdg_open(const std::string& target);

}  // namespace veltrane
