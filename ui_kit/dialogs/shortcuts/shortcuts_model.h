#pragma once
// What the keyboard-shortcuts sheet shows and how it narrows it: the caller's categories and rows, the
// rows that pass the search and the category filter, keys texts rewritten for a keyboard without Command
// and Option keys, and the width of a keys text drawn as caps. The query and the selected category live
// in the toolkit's temporary memory under the sheet's id ("dk-sc-query", "dk-sc-cat") while it is open.
// UI thread for the memory and the measuring; the rest is pure.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct ShortcutRow {
    std::string_view keys;   // alternatives joined by " / ", keys by "+": "Cmd+Z / Ctrl+Shift+Z"
    std::string_view label;  // the action
};

struct ShortcutCategory {
    std::string_view title;
    std::span<const ShortcutRow> rows;
    IconId icon = IconId::Home;
};

// Built by the caller each frame; everything is borrowed.
struct ShortcutsSheet {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-shortcuts");  // base of memory keys and widget ids
    std::span<const ShortcutCategory> categories;
    std::optional<std::string_view> title;     // none: "Keyboard Shortcuts"
    std::optional<std::string_view> subtitle;  // none: "Quick reference for transport, editing, and navigation"
    float width = 520.0f;                      // at least 240; not finite: 520
};

struct FilteredRow {
    std::string keys;  // normalized
    std::string_view label;
};

struct FilteredCategory {
    std::vector<FilteredRow> rows;  // at least one
    std::string_view title;
    size_t index = 0;  // in the caller's list; rows' ids use it
    IconId icon = IconId::Home;
};

struct FilteredShortcuts {
    std::vector<FilteredCategory> categories;  // only those with a row shown, in the caller's order
};

// The rows that pass: in the selected category (when one is), and matching the trimmed, lower-cased query
// by the category title, the label, the keys as written or the normalized keys.
FilteredShortcuts filter_shortcuts(std::span<const ShortcutCategory> categories, std::string_view query,
                                   std::optional<size_t> selected);

// "Cmd" as "Ctrl" and "Option" as "Alt" ("Ctrl / Cmd" and "Ctrl/Cmd" as one "Ctrl").
std::string normalize_shortcut_label(std::string_view keys);

// The width in points the keys take as caps (`show_shortcut_keys`), separators and gaps included.
float measure_shortcut_keys(toolkit::Ui& region, std::string_view keys);

struct ShortcutsState {
    std::string query;
    std::optional<size_t> category;
};

// The stored query and selection; a selection not below `category_count` counts as none.
ShortcutsState read_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id, size_t category_count);
void store_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id, const ShortcutsState& state);
void clear_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id);

}  // namespace veltrane::ui_kit
