#pragma once
// The kit's own menu contents: the Help menu's two rows and the "Recent projects" submenu of the File
// menu. Both read their texts from the application's catalogue (passed in, in the UI language) and report
// what was chosen; the caller turns a choice into its action (the kit knows no application actions).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

inline constexpr size_t kRecentLabelMaxChars = 37;  // longer names are cut to 36 characters and "…"

// The caller's flags that the Help menu raises.
struct HelpMenuFlags {
    bool show_shortcuts = false;
    bool show_about = false;
};

// "Keyboard shortcuts" (icon Keyboard) and the about title (icon Info); a click raises its flag and closes
// the menu.
void help_menu_items(toolkit::Ui& region, const TextCatalog& app_catalog, HelpMenuFlags& flags);

// A recent entry as its row shows it: the file name (the whole path when there is none), cut after 36
// characters when longer than 37, and the full path as the tooltip. Bytes that are not UTF-8 show as
// U+FFFD, and such a name gives the whole path.
struct RecentProjectText {
    std::string label;
    std::string tooltip;
};
RecentProjectText recent_project_text(std::string_view path);

struct RecentProjectsChoice {
    enum class Kind : uint8_t { None, Open, Clear };
    Kind kind = Kind::None;
    size_t index = 0;  // the entry, for Open
};
// One Folder row per recent path (most recent first), a separator and "Clear list" (icon Close). A click
// closes the menu and reports the entry to open or the clearing.
RecentProjectsChoice recent_projects_menu(toolkit::Ui& region, const TextCatalog& app_catalog,
                                          std::span<const std::string> paths);

}  // namespace veltrane::ui_kit
