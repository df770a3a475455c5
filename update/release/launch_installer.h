#pragma once
// Handing a verified installer over to run after the program has ended. The installer is opened once and
// checked through that descriptor; a small constant script under /bin/sh, in a session of its own, receives
// the same descriptor as descriptor 3, waits while the program's process exists, hashes the file through the
// descriptor once more and runs it from there. The cache path is never opened again, so a file put in its
// place after the check never runs. The program neither waits for the script nor learns its result.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/process/child_process.h"
#include "update/release/release_record.h"

namespace veltrane::update {

inline constexpr std::string_view kInstallerFailedVerificationText = "The saved installer failed verification.";

// What /bin/sh runs, always this text. Its environment gives OSTREL_UPDATE_PARENT (the process to outlive),
// OSTREL_UPDATE_INSTALLER (the path, for the record only) and OSTREL_UPDATE_SHA (64 hexadecimal digits).
// Exit status 1 when the digest no longer matches; otherwise the installer replaces the shell.
extern const char kHandOffScript[];

// Nothing on success, "The saved installer failed verification." or the system's text.
Result<void, std::string> launch_installer(const std::string& installer_path, const Download& record);

// launch_installer with another process standing in for ours, handing back the script's process (tests).
Result<ChildProcess, std::string> start_hand_off(const std::string& installer_path, const Download& record,
                                                 pid_t parent);

}  // namespace veltrane::update
