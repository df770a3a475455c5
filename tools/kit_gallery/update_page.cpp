/*
 * Draws a modal that stacks five update states and a switch, over a plain column of labels. The
 * column goes first, then show_modal receives a lambda that calls state_contents for the body. The
 * switch's value is the one thing kept between frames; the statuses are rebuilt on each draw and
 * the events are discarded.
 */
#include "tools/kit_gallery/update_page.h"

#include <string>
#include <utility>

#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/components/modal/modal.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/update_content.h"
#include "update/ui/update_status_box.h"
#include "update/ui/update_texts.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// The dialog's states as the dialog's status drawing shows them, then the switch.
void state_contents(Ui& body, bool& automatic, update::UpdateDialogEvents& events) {
    const update::UpdateTexts& texts = update::update_dialog_texts(body.ctx());
    const update::Download release{"0.2.0", "veltrane-0.2.0-linux-x64.AppImage", 18'400'000, {}, {}, {}, {}, {}};
    // Downloading multiplies before it divides, since 35 / 100 in integers would be 0: 18,400,000
    // * 35 / 100 = 6,440,000 bytes.
    const std::pair<const char*, update::UpdateStatus> states[] = {
        {"Checking", update::Checking{}},
        {"Up to date", update::UpToDate{}},
        {"Available", update::Available{release}},
        {"Downloading at 35 %", update::Downloading{release.size * 35 / 100, release.size}},
        {"Installing", update::Installing{}},
    };
    for (const auto& [name, status] : states) {
        page_caption(body, name);
        update::draw_update_status(body, status, "0.1.1", texts, events);
        body.add_space(14);
    }
    page_caption(body, "Check automatically");
    update::update_auto_toggle(body, automatic, "Check for updates automatically", events);
}

// The page beneath the modal, which the scrim dims: the states the dialog's body is shown in.
void update_page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.update.page", 20, 260);
    page_caption(ui, "Update dialog states");
    // These names are typed out a second time rather than taken from the states in state_contents,
    // so a state added there has to be added here as well.
    for (const char* state : {"Checking", "Up to date", "Available", "Downloading at 35 %", "Installing"})
        Label(state).show(ui);
}

}  // namespace

void draw_update_page(Context& ctx, const Painter&, const GalleryResources&) {
    update_page_beneath(ctx);
    // Static, so that a flip of the switch lasts; an ordinary local would be true again on the
    // next frame.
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
    // The lambda captures the local events by reference, so it must run before this function
    // returns and must not be stored.
    ui_kit::show_modal(ctx, options, [&](Ui& body) { state_contents(body, automatic, events); }, {});
}

}  // namespace veltrane::tools
