#pragma once
// The notices viewer: the attributions of everything the program contains, split into entries and shown
// in a searchable, scrolled list (heading, an optional licence pill, the attribution), with a button that
// copies the whole text. The caller presents it every frame while its flag is set and passes the text
// each time. The query stays in the toolkit's temporary memory under "dk-notices-query" while the sheet is
// open and is removed when it closes; a close in a discarded pass is kept under "dk-notices-close" and
// delivered once. UI thread.

#include <optional>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/notices/notices_text.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// Built by the caller each frame; everything is borrowed.
struct NoticesSheet {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-notices");
    std::string_view text;                     // the whole notices text, UTF-8
    std::optional<std::string_view> title;     // none: "Open-Source & Third-Party Notices"
    std::optional<std::string_view> subtitle;  // none: "Licenses and attributions included with this software"
    float width = 520.0f;                      // at least 240; not finite: 520
};

// Shows the viewer for this frame; true in the frame it was closed (the close button, Escape, a click
// beside the card).
bool present_notices_sheet(toolkit::Context& ctx, const NoticesSheet& sheet);

// The body: the search field and the tinted list of matching entries, or the empty state.
void show_notices_body(toolkit::Ui& region, const NoticesSheet& sheet, const DialogTexts& texts);

// The footer: the product's ownership notice and "Copy Notices", which copies the text as given.
void notices_footer(toolkit::Ui& region, const NoticesSheet& sheet, const DialogTexts& texts);

// Removes the stored query of the sheet.
void clear_notices_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id);

}  // namespace veltrane::ui_kit
