/*
 * Builds the context menu of a user preset and switches the stars of factory and user presets. The
 * popup function sets up the menu's region and theme, and `preset_context_menu` fills it with a
 * Favorites row and three sheet rows. A star changes at once, while rename, overwrite and delete
 * only queue an action that opens the sheet for that preset.
 */
#include "app/views/library/preset_menu.h"

#include <algorithm>

#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/text/app_catalog.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/menu/menu_navigation.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// `label` is a catalogue key, translated when the row is built, and `mode` goes unchanged into the
// queued action.
struct SheetRow {
    const char* label;
    ui_kit::IconId icon;
    uint8_t mode;
    bool danger;
};

// The menu shows the rows in this order.
constexpr SheetRow kSheetRows[] = {
    {"Rename", ui_kit::IconId::Pencil, PendingPresetOperation::Rename, false},
    {"Overwrite", ui_kit::IconId::Save, PendingPresetOperation::Overwrite, false},
    {"Delete", ui_kit::IconId::Trash, PendingPresetOperation::Delete, true},
};

ui_kit::MenuRow menu_row(ui_kit::LanguageCode language, const char* label, ui_kit::IconId icon) {
    ui_kit::MenuRow row = ui_kit::menu_row_label(std::string(translate_app_text(language, label)));
    row.icon = icon;
    return row;
}

}  // namespace

// Uses the first 16 bytes of the key, so the key must have at least that many, and keys that
// differ only later share one star. The library's Favorites filter compares these same texts, so a
// change here has to keep matching the stored ones.
std::string library_star_key(const LibraryKey& key) {
    std::array<uint8_t, 16> id{};
    std::copy_n(key.begin(), id.size(), id.begin());
    return preset_star_text(id);
}

// Factory presets are starred by index and user presets by key text, in two separate lists.
void toggle_factory_star(toolkit::Context& ctx, PageState& page, uint64_t index) {
    ContextPersistedMemory memory(ctx);
    toggle_star(memory, page.starred_presets, index);
}

void toggle_library_star(toolkit::Context& ctx, PageState& page, const LibraryKey& key) {
    ContextPersistedMemory memory(ctx);
    toggle_voice_star(memory, page.starred_library_entries, library_star_key(key));
}

void preset_context_menu(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions,
                         const LibraryKey& key) {
    toolkit::Context& ctx = ui.ctx();
    const std::string star = library_star_key(key);
    ui_kit::MenuRow favourites = menu_row(view.language, "Favorites", ui_kit::IconId::Star);
    // Read before the click is handled, so the tick follows a toggle on the next frame.
    favourites.checked = std::ranges::find(page.starred_library_entries, star) != page.starred_library_entries.end();
    if (ui_kit::show_menu_row(ui, true, favourites).clicked) {
        toggle_library_star(ctx, page, key);
        toolkit::close_all_popups(ctx);
    }
    for (const SheetRow& sheet : kSheetRows) {
        ui_kit::MenuRow row = menu_row(view.language, sheet.label, sheet.icon);
        row.danger = sheet.danger;
        // The Favorites row passes a constant true here; the sheet rows depend on
        // `presets_working`, as they lead to changes of the presets themselves.
        if (ui_kit::show_menu_row(ui, !view.presets_working, row).clicked) {
            actions.push_back(ui_action::OpenPresetSheet{sheet.mode, key, 0});
            toolkit::close_all_popups(ctx);
        }
    }
}

// `popup` is taken by value, so setting its kind and menu configuration does not touch the
// caller's copy.
void show_preset_menu_popup(toolkit::Context& ctx, toolkit::Popup popup, toolkit::WidgetId opener, const StudioView& view,
                            PageState& page, UiActions& actions, const LibraryKey& key) {
    popup.kind = toolkit::RegionKind::Menu;
    popup.menu_config = toolkit::MenuConfig{};
    // Taken from the context, as there is no region yet, and applied again inside the popup's own
    // region.
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const ui_kit::MenuIds ids{opener, popup.id, std::nullopt, std::nullopt};
    popup.show(ctx, [&](toolkit::Ui& region) {
        ui_kit::with_scoped_theme(region, theme, nullptr, [&](toolkit::Ui& scoped) {
            ui_kit::show_menu_body(scoped, theme, ids, [&](toolkit::Ui& body) { preset_context_menu(body, view, page, actions, key); });
        });
    });
}

}  // namespace veltrane
