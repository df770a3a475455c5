/*
 * Keeps one ThemeEntry in context memory and answers lookups from it. A lookup passes the entry's
 * theme through rebase_theme, so changes made to the style since then show in the result.
 * install_theme writes the entry and the context's style together, and refresh_theme then hands
 * that style to the region.
 */
#include "ui_kit/theme/theme_lookup.h"

#include <memory>

#include "ui_kit/theme/theme_preference.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

toolkit::WidgetId installed_theme_id() {
    static const toolkit::WidgetId id = toolkit::WidgetId::from_text("lumbra-theme");
    return id;
}

KitTheme theme_for_ui(const toolkit::Ui& region) {
    if (const ThemeEntry* scoped = region.find_scoped<ThemeEntry>()) {
        return rebase_theme(scoped->theme, *scoped->source, region.style());
    }
    if (const ThemeEntry* installed = region.ctx().memory().find<ThemeEntry>(installed_theme_id())) {
        return rebase_theme(installed->theme, *installed->source, region.style());
    }
    return theme_from_visuals(region.style());
}

KitTheme theme_for_ctx(toolkit::Context& ctx) {
    const toolkit::StyleHandle style = ctx.style();
    if (const ThemeEntry* installed = ctx.memory().find<ThemeEntry>(installed_theme_id())) {
        return rebase_theme(installed->theme, *installed->source, *style);
    }
    return theme_from_visuals(*style);
}

void install_theme(const KitTheme& theme, toolkit::Context& ctx, bool square_corners) {
    const toolkit::StyleHandle current = ctx.style();
    const ThemeEntry* installed = ctx.memory().find<ThemeEntry>(installed_theme_id());
    const bool toolkit_dark = ctx.theme() == toolkit::Theme::Dark;
    // The source is compared by handle, so a style replaced since the last install fails this test
    // and the theme is written again.
    if (toolkit_dark == theme.dark && square_corners == has_square_corners(*current) && installed != nullptr &&
        installed->theme == theme && installed->source == current) {
        return;
    }
    toolkit::Style copy = *current;
    apply_theme_visuals(theme, copy, square_corners);
    // The copy was taken before this call, so the switch cannot change which style the theme was
    // written over.
    set_theme_preference(ctx, !theme.dark);
    auto style = std::make_shared<const toolkit::Style>(std::move(copy));
    ctx.set_style(style);
    // The entry stores the handle just given to set_style, which lets the next call with the same
    // theme return early.
    ctx.memory().write(installed_theme_id(), ThemeEntry{std::move(style), theme});
}

void refresh_theme(const KitTheme& theme, toolkit::Ui& region) {
    install_theme(theme, region.ctx(), false);
    region.set_style(region.ctx().style());
}

}  // namespace veltrane::ui_kit
