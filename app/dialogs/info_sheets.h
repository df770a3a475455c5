#pragma once
// The program's three read-only sheets: the open-source notices, the keyboard shortcuts and "about". At
// most one shows a frame, tested in that order, each while its page flag is set; the about sheet's flag
// stays set while the notices or the shortcuts it opened show, so closing them returns to it. The
// presenters are the kit's sheets unless a caller hands in its own. UI thread; nothing kept.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/views/common/studio_commands.h"
#include "toolkit/context.h"
#include "ui_kit/dialogs/app_info_sheets.h"
#include "ui_kit/dialogs/notices/notices_sheet.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_model.h"

namespace veltrane {

inline constexpr float kNoticesSheetWidth = 640.0f;
inline constexpr float kShortcutsSheetWidth = 620.0f;
inline constexpr float kAboutSheetWidth = 424.0f;

struct InfoSheetPresenters {
    std::function<bool(toolkit::Context&, const ui_kit::NoticesSheet&)> notices;
    std::function<bool(toolkit::Context&, const ui_kit::ShortcutsSheet&)> shortcuts;
    std::function<uint8_t(toolkit::Context&, const ui_kit::AboutDecisionSheet&)> about;
};

const InfoSheetPresenters& kit_info_sheet_presenters();

// The shortcuts sheet's two groups: the single-key rows under "Listen", the rows with modifiers under
// the kit's "Edit", each row the key text of `keys` and the command's translated name, in table order.
// Hosted, the commands the plug-in editor does not handle are left out. The rows borrow `keys`.
struct ShortcutGroups {
    std::string_view listen_title;
    std::string_view edit_title;
    std::vector<ui_kit::ShortcutRow> listen;
    std::vector<ui_kit::ShortcutRow> edit;
    std::array<ui_kit::ShortcutCategory, 2> categories() const;
};
ShortcutGroups shortcut_groups(const std::array<std::string, kStudioCommandCount>& keys, ui_kit::LanguageCode language,
                               bool hosted);


void show_info_sheets(toolkit::Context& ctx, const StudioView& view, PageState& page,
                      const InfoSheetPresenters& presenters = kit_info_sheet_presenters());

}  // namespace veltrane
