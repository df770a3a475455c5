/*
 * Shows one sample update dialog over a plain page, and separately its header rows and progress
 * bars in their tones. The settled and the entrance page share a single function, and an optional
 * entrance decides which modal call it ends in. The labelled bars come from one helper, used both
 * in the dialog's body and on the tones page. The modal's body and footer are callbacks that
 * capture local variables by reference, so they are valid only during the call that receives them.
 */
#include "tools/kit_gallery/modal_page.h"

#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/card/card.h"
#include "ui_kit/components/modal/modal.h"
#include "ui_kit/dialogs/labelled_progress_bar.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::HeaderTone;
using ui_kit::IconId;
using ui_kit::ProgressTone;

constexpr ProgressTone kTones[] = {ProgressTone::Muted, ProgressTone::Accent, ProgressTone::Success, ProgressTone::Warning,
                                   ProgressTone::Danger};
// Runs parallel to kTones: entry i names tone i, and tone_bars indexes both up to 5, so a new tone
// has to be added to both and to that loop.
constexpr const char* kToneNames[] = {"Muted", "Accent", "Success", "Warning", "Danger"};

// Looks the key up in the context's active language and returns an owned string, which can be
// stored in options and labels.
std::string kit_text(Context& ctx, std::string_view key) {
    return std::string(ui_kit::translate_kit_key(ui_kit::active_language(ctx), key));
}

// Labelled bars in each tone, at a fraction or sweeping.
void tone_bars(Ui& ui, bool indeterminate) {
    for (int i = 0; i < 5; ++i) {
        // The prefix keeps the ids of the two sets apart when both are shown in the same parent,
        // as the dialog body does. The fractions rise from 0.2 to 0.92 in steps of 0.18.
        ui_kit::ProgressBar bar = ui_kit::new_progress_bar(std::string(indeterminate ? "sweep-" : "bar-") + kToneNames[i],
                                                           0.2f + 0.18f * static_cast<float>(i));
        bar.label = std::string(kToneNames[i]) + (indeterminate ? ", checking" : ", downloading");
        bar.tone = kTones[i];
        bar.indeterminate = indeterminate;
        bar.show_percent = true;
        // Only the last bar gets a text for its value, so the others show the plain percentage
        // setting.
        if (i == 4) bar.value_text = "12.5 of 40 MB";
        ui_kit::show_progress_bar(ui, bar);
        ui.add_space(6);
    }
}

// The page beneath the modal: a column of plain content the scrim dims.
void modal_page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.modal.page", 20, 500);
    Label("Master bus — final mix, version three").sized(18.0f).show(ui);
    for (int i = 0; i < 8; ++i) Label("Loudness −14 LUFS, true peak −1.0 dBTP, stereo width 112 %").show(ui);
    ui_kit::ButtonSpec open;
    open.label = "Check for updates";
    ui_kit::show_button(ui, open);
}

void show_update_modal(Context& ctx, const std::optional<ui_kit::ModalEntrance>& still) {
    // The page goes in first, so there is content beneath the modal in both the settled and the
    // entrance picture.
    modal_page_beneath(ctx);
    ui_kit::ModalOptions options;
    options.id = WidgetId::from_text("gallery.update-dialog");
    options.header = {"Software update", kit_text(ctx, "window.close"), "Veltrane 2.4 is ready to download.",
                      IconId::Download, HeaderTone::Accent, true};
    options.width = 420.0f;
    // The body holds a list and ten bars, which is more than this height takes, so the dialog has
    // to scroll.
    options.max_height = 460.0f;
    const ui_kit::ModalContent body = [&](Ui& ui) {
        Label("What’s new").sized(13.0f).show(ui);
        for (const char* line : {"A mono fold-down lane beside the stereo field.", "Faster loudness analysis of long tracks.",
                                 "The limiter keeps true peaks under the ceiling at every sample rate.",
                                 "Presets can be starred and filtered."}) {
            Label(std::string("• ") + line).wrapped(true).show(ui);
        }
        ui.add_space(8);
        tone_bars(ui, false);
        tone_bars(ui, true);
    };
    const ui_kit::ModalContent footer = [&](Ui& row) {
        // With a right-to-left layout the first button added is the rightmost, so Download sits at
        // the edge and Cancel to its left.
        row.with_layout(Layout::right_to_left(), [&](Ui& end) {
            ui_kit::ButtonSpec install;
            install.label = "Download";
            install.style = ui_kit::ControlStyle::Primary;
            ui_kit::show_button(end, install);
            ui_kit::ButtonSpec cancel;
            cancel.label = kit_text(ctx, "action.cancel");
            ui_kit::show_button(end, cancel);
        });
    };
    // A given entrance holds the modal at that one moment whenever the page is drawn; without it
    // the ordinary call is used.
    if (still) {
        ui_kit::show_modal_with_entrance(ctx, options, *still, body, footer);
    } else {
        ui_kit::show_modal(ctx, options, body, footer);
    }
}

}  // namespace

void draw_modal_page(Context& ctx, const Painter&, const GalleryResources&) { show_update_modal(ctx, std::nullopt); }

void draw_modal_entrance_page(Context& ctx, const Painter&, const GalleryResources&) {
    show_update_modal(ctx, ui_kit::entrance_at(0.065));
}

void draw_modal_tones_page(Context& ctx, const Painter&, const GalleryResources&) {
    Ui headers = page_column(ctx, "gallery.modal.headers", 20, 440, 20, 880);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(headers);
    const char* names[] = {"Neutral", "Accent", "Success", "Warning", "Danger", "No tile"};
    const IconId icons[] = {IconId::Info, IconId::Download, IconId::CheckCircle, IconId::Warning, IconId::Alert, IconId::Info};
    for (int tone = 0; tone < 6; ++tone) {
        page_caption(headers, names[tone]);
        ui_kit::CardOptions card;
        // Offset by one, so the cards carry the distinct ids 1 to 6.
        card.id = static_cast<uint64_t>(tone + 1);
        card.raised = true;
        card.padding = ui_kit::CardPadding::Small;
        ui_kit::show_card(headers, card, {}, false, [&](Ui& inner) {
            // The cast relies on the enumerators of HeaderTone following the order of names and
            // icons, with value 5 as the one captioned "No tile". Tone 2 leaves out the subtitle
            // and tone 3 clears the last flag, so these variants are covered without extra cards.
            const ui_kit::ModalHeaderSpec spec{"Software update", kit_text(ctx, "window.close"),
                                               tone == 2 ? std::optional<std::string>{} : "Veltrane 2.4 is ready to download.",
                                               icons[tone], static_cast<HeaderTone>(tone), tone != 3};
            bool close = false;
            ui_kit::modal_header_row(inner, spec, theme, 420.0f, theme.text, theme.text_muted, close);
        });
    }
    Ui bars = page_column(ctx, "gallery.modal.bars", 500, 360, 20, 880);
    page_caption(bars, "Labelled progress bars: determinate");
    tone_bars(bars, false);
    page_caption(bars, "Indeterminate");
    tone_bars(bars, true);
}

}  // namespace veltrane::tools
