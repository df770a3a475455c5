#pragma once
// The kit's chip: a small pill with a label, an optional leading icon or coloured dot, a selected look and
// an optional round remove button at its right end. Clickable (a filter the caller toggles) or static
// (informative only). The caller owns the selection and acts on the result. Keeps its hover transition
// in context memory under its id. UI thread.
#include <optional>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/control_metrics.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct ChipSpec {
    std::optional<toolkit::Color32> dot{};// used only without an icon
    std::string label{};                  // 12 points
    std::string remove_label{};           // name and tooltip of the remove button
    bool selected = false;
    bool removable = false;
    bool is_static = false;  // no click sense, no hover tint, no focus ring
    ControlSize size = ControlSize::Auto;
    std::optional<IconId> icon{};
};

struct ChipResult {
    toolkit::Response response;  // not clicked when the remove button was
    bool removed = false;
};

ChipResult show_chip(toolkit::Ui& region, const ChipSpec& spec);

}  // namespace veltrane::ui_kit
