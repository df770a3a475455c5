#pragma once
// A stand-in for the update dialog's status drawing: one content of the update dialog per state, with
// English texts and sizes formatted as the dialog would, run in a child region of the modal's body, and the
// callouts of the finished, failed and incomplete states. It returns the name of the content it chose.
#include <cstdint>
#include <string>

#include "toolkit/color.h"
#include "toolkit/ui/ui.h"
#include "update/ui/dialog_action.h"

namespace veltrane::testing {

enum class FakeUpdateState : uint8_t { Checking, UpToDate, Available, Downloading, Ready, Installing, Done, Failed, Incomplete };

struct FakeUpdateStatus {
    FakeUpdateState state = FakeUpdateState::Checking;
    std::string running = "0.1.1";
    std::string offered = "0.2.0";
    uint64_t received = 0;  // bytes
    uint64_t total = 18'400'000;
    std::string error;  // Ready (a failed hand-off) and Failed
};

struct FakeUpdateColours {
    toolkit::Color32 text;
    toolkit::Color32 muted;
    toolkit::Color32 success;
};

// "activity bar", "item row", "available rows", "download bar", "ready row", "callout".
std::string draw_update_status(toolkit::Ui& region, const FakeUpdateStatus& status, const FakeUpdateColours& colours,
                               update::UpdateDialogEvents& events);

}  // namespace veltrane::testing
