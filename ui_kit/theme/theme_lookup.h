#pragma once
// Where the theme in force comes from. A theme is kept as an entry (the style it was made for, the
// theme): the installed entry in context memory under "lumbra-theme", and scoped entries carried by a
// layout region for it and every region nested in it. A lookup takes the nearest scoped entry, else
// the installed one, and rebases it onto the asking region's style; with neither, the theme is derived
// from that style. Lookups allocate nothing.

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct ThemeEntry {
    toolkit::StyleHandle source;  // the style the theme was written into or made for
    KitTheme theme;
};

// The context-memory id of the installed entry.
toolkit::WidgetId installed_theme_id();

// The theme in force in a region (nearest scoped entry, else installed, else derived).
KitTheme theme_for_ui(const toolkit::Ui& region);
// The theme in force for a context outside any region (installed, else derived from the context style).
KitTheme theme_for_ctx(toolkit::Context& ctx);

// Runs the content in a child region over the region's space that carries the theme, and returns what
// the content returned (std::monostate for none). A null source stands for the region's own style.
template <typename F>
auto with_scoped_theme(toolkit::Ui& region, const KitTheme& theme, toolkit::StyleHandle source, F&& content) {
    if (!source) source = region.style_handle();
    auto [rect, result] = region.scope([&](toolkit::Ui& child) {
        child.set_scoped(ThemeEntry{std::move(source), theme});
        return toolkit::run_content(content, child);
    });
    (void)rect;
    return result;
}

// Makes the theme the context's theme and style. Does nothing when the toolkit's dark or light choice,
// the square corners and the installed entry (same theme, made for the very style object in force)
// already agree; otherwise writes the theme into a copy of the style, switches the toolkit's preference
// after `dark`, installs the copy and replaces the installed entry.
void install_theme(const KitTheme& theme, toolkit::Context& ctx, bool square_corners);

// The application's per-frame install (rounded corners) into the region's context; the region then
// draws with the context's style.
void refresh_theme(const KitTheme& theme, toolkit::Ui& region);

}  // namespace veltrane::ui_kit
