/*
 * Presents the notices, shortcuts or about sheet from the page's flags and writes the answers back
 * into the same flags. `show_info_sheets` picks one branch a call; each helper gathers its texts
 * in locals, lets the sheet refer to them and hands it to the presenter before they go out of
 * scope. The about sheet leads to the other two by raising their flags, which takes effect on the
 * next call because the branch for this one is already chosen. `shortcut_groups` builds the
 * shortcut rows from the command table and can be used without a sheet.
 */
#include "app/dialogs/info_sheets.h"

#include <optional>

#include "app/notices/program_notices.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_lines.h"
#include "app/views/preferences/product_links.h"
#include "base/version.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_sheet.h"
#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane {
namespace {

constexpr ui_kit::IconId kListenIcon = ui_kit::IconId::Headphones;
constexpr ui_kit::IconId kEditIcon = ui_kit::IconId::Pencil;

bool show_notices(toolkit::Context& ctx, const InfoSheetPresenters& presenters) {
    ui_kit::NoticesSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.notices");
    sheet.text = program_notices_text();
    sheet.width = kNoticesSheetWidth;
    return presenters.notices(ctx, sheet);
}

bool show_shortcuts(toolkit::Context& ctx, const StudioView& view, const InfoSheetPresenters& presenters) {
    // The order of these locals matters: the rows in `groups` borrow the texts in `keys`, so
    // `keys` has to live until the presenter has returned.
    const std::array<std::string, kStudioCommandCount> keys = shortcut_key_labels(view.language);
    const ShortcutGroups groups = shortcut_groups(keys, view.language, view.hosted);
    const std::array<ui_kit::ShortcutCategory, 2> categories = groups.categories();
    ui_kit::ShortcutsSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.keys");
    sheet.categories = categories;
    sheet.width = kShortcutsSheetWidth;
    return presenters.shortcuts(ctx, sheet);
}

void show_about(toolkit::Context& ctx, const StudioView& view, PageState& page, const InfoSheetPresenters& presenters) {
    const auto text = [&](std::string_view key) { return translate_app_text(view.language, key); };
    const std::string rate = output_rate_text(view.language, view.device_rate);
    // The braces are, from the outside in, the `std::array`, the plain array inside it and its
    // single row.
    const std::array<ui_kit::AboutRow, 1> rows{{{text("Output"), rate}}};
    const std::optional<std::string> product_page = product_page_link(kProductSlug);
    const std::string_view description =
        text("Switch between two sounds or blend them. Check the loud and quiet parts at the same perceived level.");

    ui_kit::AboutDecisionSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("lumbra-kit-dialogs-about");
    sheet.product = kProductName;
    sheet.version = kProductVersion;
    // An empty translation leaves the caption unset instead of setting it to an empty text; the
    // description below is treated the same way.
    if (const std::string_view caption = text("Mix bus"); !caption.empty()) sheet.caption = caption;
    sheet.rows = rows;
    sheet.host_kind = text(view.hosted ? "Plug-in" : "Standalone");
    if (!description.empty()) sheet.description = description;
    // The website is set only when the product's slug gives a link.
    if (product_page) sheet.website = *product_page;
    sheet.width = kAboutSheetWidth;
    sheet.offer_notices = true;
    sheet.offer_shortcuts = true;
    // Only closing clears the about flag. The two other answers raise a flag that
    // `show_info_sheets` tests earlier, so the chosen sheet takes the place of this one.
    switch (presenters.about(ctx, sheet)) {
        case ui_kit::kAboutClosed: page.show_about = false; break;
        case ui_kit::kAboutDecisionNotices: page.show_notices = true; break;
        case ui_kit::kAboutDecisionShortcuts: page.show_keyboard_shortcuts = true; break;
        default: break;
    }
}

}  // namespace

// Made once, on the first call; the reference stays valid for the rest of the program.
const InfoSheetPresenters& kit_info_sheet_presenters() {
    static const InfoSheetPresenters presenters{ui_kit::present_notices_sheet, ui_kit::present_shortcuts_sheet,
                                                ui_kit::present_decision_sheet};
    return presenters;
}

// Both groups are returned, listening first, even when one has no rows.
std::array<ui_kit::ShortcutCategory, 2> ShortcutGroups::categories() const {
    return {{{listen_title, listen, kListenIcon}, {edit_title, edit, kEditIcon}}};
}

ShortcutGroups shortcut_groups(const std::array<std::string, kStudioCommandCount>& keys, ui_kit::LanguageCode language,
                               bool hosted) {
    ShortcutGroups groups;
    groups.listen_title = translate_app_text(language, "Listen");
    groups.edit_title = ui_kit::translate_kit_key(language, "menu.edit");
    // One index runs through both tables, so `keys` must be in the order of `kShortcutBindings`. A
    // command left out for a hosted view is skipped without shifting the index, which keeps each
    // later key text with its own command.
    for (size_t i = 0; i < kShortcutBindings.size(); ++i) {
        const ShortcutBinding& binding = kShortcutBindings[i];
        if (hosted && !command_available_hosted(binding.command)) continue;
        // The key text is borrowed from `keys`; `single_key` alone decides which of the two groups
        // the row joins.
        const ui_kit::ShortcutRow row{keys[i], translate_app_text(language, binding.name)};
        (binding.single_key ? groups.listen : groups.edit).push_back(row);
    }
    return groups;
}

void show_info_sheets(toolkit::Context& ctx, const StudioView& view, PageState& page,
                      const InfoSheetPresenters& presenters) {
    // The order of the tests is what lets notices or shortcuts cover an about sheet whose flag is
    // still set.
    if (page.show_notices) {
        // True from the presenter means the sheet was closed; until then the flag stays and the
        // sheet is presented again.
        if (show_notices(ctx, presenters)) page.show_notices = false;
    } else if (page.show_keyboard_shortcuts) {
        if (show_shortcuts(ctx, view, presenters)) page.show_keyboard_shortcuts = false;
    } else if (page.show_about) {
        show_about(ctx, view, page, presenters);
    }
}

}  // namespace veltrane
