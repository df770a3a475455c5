/*
 * Shows the update window in ten sample statuses at once, as cards spread over three columns. The
 * page builds the texts and the status samples, and window_card passes one status at a time
 * through the header, body and footer code of the update module. Nothing is downloaded or
 * installed: the statuses are plain values, and the events and close flag the drawing code fills
 * are dropped after each card.
 */
#include "tools/kit_gallery/update_dialog_page.h"

#include <string>

#include "tools/kit_gallery/page_columns.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/card/card.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/update_window.h"

namespace veltrane::tools {
namespace {

using toolkit::Ui;

// The size matters beyond the text: the Downloading sample sets 6,440,000 bytes against these
// 18,400,000, which makes 35 %.
update::Download offered_release() {
    return {"0.2.0", "veltrane-0.2.0-linux-x64.AppImage", 18'400'000, std::string(64, 'a'), "", "linux-x64",
            "x86_64", "appimage"};
}

struct UpdateDialogSample {
    const char* caption;
    update::UpdateStatus status;
};

// One window as a card: its header, body and footer as the modal lays them out.
void window_card(Ui& column, std::uint64_t id, const update::UpdateStatus& status, const update::UpdateTexts& texts,
                 const std::string& close_label) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(column);
    ui_kit::CardOptions card;
    card.id = id;
    card.raised = true;
    card.padding = ui_kit::CardPadding::Small;
    card.width = 440.0f;
    // Both the header and the footer can report through the close flag, and body and footer share
    // the events. They are locals that nobody reads afterwards, so a click on a card leaves the
    // page as it is.
    update::UpdateDialogEvents actions;
    bool close = false;
    ui_kit::show_card(column, card, {}, false, [&](Ui& inner) {
        ui_kit::modal_header_row(inner, update::update_window_header(status, "0.1.1", texts, close_label), theme, 420.0f,
                                 theme.text, theme.text_muted, close);
        inner.add_space(12.0f);
        inner.scope([&](Ui& body) { update::draw_update_body(body, "0.1.1", true, status, texts, actions); });
        inner.add_space(12.0f);
        update::draw_update_footer(inner, status, close_label, texts, actions, close);
    });
}

}  // namespace

void draw_update_dialog_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    const update::UpdateTexts& texts = update::update_dialog_texts(ctx);
    const std::string close_label(ui_kit::translate_kit_key(ui_kit::active_language(ctx), "window.close"));
    const update::Download release = offered_release();
    const UpdateDialogSample samples[] = {
        {"0 Idle", update::Idle{}},
        {"1 Checking", update::Checking{}},
        {"2 Up to date", update::UpToDate{}},
        {"3 Available", update::Available{release}},
        {"4 Downloading", update::Downloading{6'440'000, release.size}},
        {"5 Ready, after a failed reveal", update::Ready{release, "/tmp/veltrane-0.2.0-linux-x64.AppImage",
                                                        "desktop delivery path does not exist: /tmp/veltrane-0.2.0-linux-x64.AppImage"}},
        {"6 Installing", update::Installing{}},
        {"7 Done", update::Done{}},
        {"8 Failed", update::Failed{"The server answered with HTTP status 503."}},
        {"9 Incomplete", update::Incomplete{}},
    };
    const char* columns[] = {"gallery.update-dialog.0", "gallery.update-dialog.1", "gallery.update-dialog.2"};
    // Samples are dealt out row by row: column c starts at index c and steps by 3, so column 0
    // holds 0, 3, 6 and 9, column 1 holds 1, 4 and 7, and column 2 holds 2, 5 and 8. The columns
    // start at 20, 500 and 980.
    for (int c = 0; c < 3; ++c) {
        Ui column = page_column(ctx, columns[c], 20.0f + 480.0f * static_cast<float>(c), 460.0f, 10.0f, 1050.0f);
        for (size_t i = static_cast<size_t>(c); i < std::size(samples); i += 3) {
            page_caption(column, samples[i].caption);
            // The index plus one serves as the card's id, giving 1 to 10 with no repeat across the
            // columns.
            window_card(column, i + 1, samples[i].status, texts, close_label);
            column.add_space(6.0f);
        }
    }
}

}  // namespace veltrane::tools
