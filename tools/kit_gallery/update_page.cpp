#include "tools/kit_gallery/update_page.h"

#include <string>
#include <utility>

#include "app/testing/update_status_fake.h"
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

// The dialog's states as the dialog's status drawing (the test stand-in) shows them, then the switch.
void state_contents(Ui& body, bool& automatic, update::UpdateDialogEvents& events) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(body);
    const testing::FakeUpdateColours colours{theme.text, theme.text_muted, theme.success};
    using State = testing::FakeUpdateState;
    const std::pair<const char*, State> states[] = {
        {"Checking", State::Checking},       {"Up to date", State::UpToDate},      {"Available", State::Available},
        {"Downloading at 35 %", State::Downloading}, {"Installing", State::Installing},
    };
    for (const auto& [name, state] : states) {
        page_caption(body, name);
        testing::FakeUpdateStatus status;
        status.state = state;
        status.received = status.total * 35 / 100;
        testing::draw_update_status(body, status, colours, events);
        body.add_space(14);
    }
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
