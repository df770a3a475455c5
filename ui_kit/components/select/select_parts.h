#pragma once
// What the field and the popup of one select share within a frame.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit::select_detail {

struct SelectFrame {
    const SelectOptions& options;
    std::optional<size_t>& selection;
    std::span<const SelectOption> list;
    KitTheme theme;
    toolkit::WidgetId id;
    toolkit::WidgetId popup_id;
    SelectPopupBudget budget;
    bool opened_now = false;
    bool changed = false;  // a pick changed the selection
};

// A kit catalogue text in the active language.
std::string kit_text(toolkit::Context& ctx, std::string_view key);

// Shows the popup anchored to the field when it is open: search row, filter, keys and the option list.
void select_popup(toolkit::Ui& region, const toolkit::Response& field, SelectFrame& frame);

}  // namespace veltrane::ui_kit::select_detail
