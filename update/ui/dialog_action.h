#pragma once
// What the update window reports back: one action per click, in the order the window drew the controls that
// were clicked within one frame, read by the dialog controller after drawing. UI thread.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "update/release/release_record.h"

namespace veltrane::update {

// The automatic-check preference was flipped; `enabled` is the new value, 0 or 1.
struct SetAutomatic {
    uint8_t enabled = 0;
    bool operator==(const SetAutomatic&) const = default;
};
// "Check for updates".
struct CheckNow {
    bool operator==(const CheckNow&) const = default;
};
// "Download update" for the offered release.
struct DownloadUpdate {
    Download record;
    bool operator==(const DownloadUpdate&) const = default;
};
// "Install update" for the verified installer.
struct InstallUpdate {
    Download record;
    std::string installer_path;
    bool operator==(const InstallUpdate&) const = default;
};
// "Show downloaded installer".
struct RevealInstaller {
    std::string installer_path;
    bool operator==(const RevealInstaller&) const = default;
};

// "Cancel download" while the installer downloads.
struct CancelDownload {
    bool operator==(const CancelDownload&) const = default;
};

using DialogAction = std::variant<SetAutomatic, CheckNow, DownloadUpdate, InstallUpdate, RevealInstaller, CancelDownload>;
using UpdateDialogEvent = DialogAction;
using UpdateDialogEvents = std::vector<UpdateDialogEvent>;

}  // namespace veltrane::update
