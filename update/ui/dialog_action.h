#pragma once
// What the update dialog's content reports back: one event per change, appended to the dialog's event list
// during a frame and read by the dialog controller after it. UI thread.
#include <cstdint>
#include <variant>
#include <vector>

namespace veltrane::update {

// The automatic-check preference was flipped; `enabled` is the new value, 0 or 1.
struct SetAutomatic {
    uint8_t enabled = 0;
    bool operator==(const SetAutomatic&) const = default;
};

using DialogAction = std::variant<SetAutomatic>;
using UpdateDialogEvent = DialogAction;
using UpdateDialogEvents = std::vector<UpdateDialogEvent>;

}  // namespace veltrane::update
