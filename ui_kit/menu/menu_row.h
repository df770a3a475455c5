#pragma once
// The row of every kit menu: a 28-point line with a leading icon (or the check mark), the label and an
// optional shortcut at the right edge, an animated hover tint, a keyboard focus ring and a disabled look.
// While it is drawn the row registers with its menu (so the keyboard reaches it) and reports the width it
// would like, from which the menu settles one width for all its rows. Keeps only its hover transition,
// under the row's id + "hover". UI thread only.

#include <optional>
#include <string>

#include "toolkit/ui/ui.h"
#include "ui_kit/button/shortcut_label.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

inline constexpr float kMenuRowHeight = 28.0f;     // points
inline constexpr float kMenuRowMinWidth = 200.0f;  // points
inline constexpr float kMenuRowRoom = 64.0f;       // points beside the label and shortcut: icon, gaps, edges

struct MenuRow {
    std::string label;
    std::optional<KeyShortcut> shortcut;  // shown at the right edge
    bool enabled = true;
    bool checked = false;  // the check mark replaces the icon
    bool danger = false;   // the label in the danger colour
    IconId icon{};  // the leading icon, set by the caller
};

// A row with the text, no shortcut, enabled, not checked, not danger; the caller sets the icon.
MenuRow menu_row_label(std::string text);
// Shows one row; `enabled` false (or the row's own flag) draws it in a disabled region: dimmed, muted,
// neither clickable nor focusable. The caller acts on a click and, as a rule, closes the menu.
toolkit::Response show_menu_row(toolkit::Ui& region, bool enabled, const MenuRow& row);
namespace menu_detail {
// The row of a submenu's heading: the label in the rows' place, "⏵" at the right edge, lit while open.
toolkit::Response show_submenu_row(toolkit::Ui& region, const std::string& label, bool open);
}  // namespace menu_detail

// Raises the measured width of the enclosing menu's record in this pass (not finite: ignored).
void report_menu_row_width(toolkit::Ui& region, float width);

}  // namespace veltrane::ui_kit
