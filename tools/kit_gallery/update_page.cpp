#include "tools/kit_gallery/update_page.h"

#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/components/modal/modal.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/update_content.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using update::ContentRow;

// The dialog's states with stand-in texts, as the dialog controller would hand them over.
void state_contents(Ui& body, bool& automatic, update::UpdateDialogEvents& events) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(body);
    const auto state = [&](const char* name, std::initializer_list<ContentRow> rows, float spacing = 0.0f) {
        page_caption(body, name);
        body.scope([&](Ui& child) { update::with_full_width(child, spacing, rows); });
        body.add_space(14);
    };
    state("Checking", {[](Ui& r) { update::update_activity_bar(r, "uk-checking-bar", "Checking for updates…"); }});
    state("Up to date", {[&](Ui& r) { update::update_item_row(r, {"Veltrane 0.1.1", "Up to date", theme.text}); }});
    state("Available",
          {[&](Ui& r) { update::update_available_row(r, {"Veltrane 0.2.0", "New", "18.4 MB", theme.text}); },
           [&](Ui& r) { update::update_detail_row(r, {"Released", "1 December 2026", theme.text_muted}); },
           [&](Ui& r) { update::update_version_row(r, {"0.1.1", "0.2.0", theme.text_muted}); }},
          10.0f);
    state("Downloading",
          {[](Ui& r) { update::update_download_bar(r, {0.35f, "Downloading the update", "6.4 MB of 18.4 MB"}); }});
    state("Installing", {[](Ui& r) { update::update_activity_bar(r, "uk-installing-bar", "Installing…"); }});
    page_caption(body, "Check automatically");
    update::update_auto_toggle(body, automatic, "Check for updates automatically", events);
}

// The page beneath the modal, which the scrim dims: the states the dialog's body is shown in.
void page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.update.page", 20, 260);
    page_caption(ui, "Update dialog states");
    for (const char* state : {"Checking", "Up to date", "Available", "Downloading at 35 %", "Installing"})
        Label(state).show(ui);
}

}  // namespace

void draw_update_page(Context& ctx, const Painter&, const GalleryResources&) {
    page_beneath(ctx);
    static bool automatic = true;
    update::UpdateDialogEvents events;
    ui_kit::ModalOptions options;
    options.id = WidgetId::from_text("gallery.update-content");
    options.header = {"Software update",
                      std::string(ui_kit::translate_kit_key(ui_kit::active_language(ctx), "window.close")),
                      "Every state of the update dialog's content.", ui_kit::IconId::Download,
                      ui_kit::HeaderTone::Accent, true};
    options.width = 420.0f;
    options.max_height = 800.0f;
    ui_kit::show_modal(ctx, options, [&](Ui& body) { state_contents(body, automatic, events); }, {});
}

}  // namespace veltrane::tools
