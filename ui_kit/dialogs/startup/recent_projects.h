#pragma once
// The start screen's list of recently used projects: a "RECENT" heading with an optional "Clear", then one
// 34-point row per path with its file glyph, its name and, right-aligned, its folder shown from "~". Rows
// keep only their hover fades under their ids. UI thread.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// A path as a row shows it: the part after the last "/" or "\" (trailing separators removed first), and
// the part before it; "/" for a separator at the very start; no folder when there is no separator or
// nothing after it (the name is then the whole path, unchanged).
struct RecentPathParts {
    std::string_view name;
    std::optional<std::string_view> folder;
    friend bool operator==(const RecentPathParts&, const RecentPathParts&) = default;
};
RecentPathParts split_recent_path(std::string_view path);

// Allocates the row (the available width, at least 180, × 34) under `id`; true when clicked this frame.
bool recent_project_row(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view path);

struct RecentOutcome {
    enum class Kind : uint8_t { None, Open, Clear };
    Kind kind = Kind::None;
    std::string path;  // Open: a copy of the clicked path
    friend bool operator==(const RecentOutcome&, const RecentOutcome&) = default;
};

// The heading ("Clear" only when `clearable`), 6 points of space, and the rows between two dividers with a
// rule between neighbours; row i has the id (`id`, "recent", i).
RecentOutcome show_recent_projects(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id,
                                   std::span<const std::string> recent, bool clearable, const DialogTexts& texts);

}  // namespace veltrane::ui_kit
