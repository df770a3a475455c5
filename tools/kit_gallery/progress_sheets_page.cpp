/*
 * Presents one progress sheet over a page of plain labels, in a look chosen by three small page
 * functions. They differ only in the fraction, the step list and the cancelling flag; all else
 * about the sheet is fixed, so the pages can be compared directly.
 */
#include "tools/kit_gallery/progress_sheets_page.h"

#include <array>
#include <optional>

#include "toolkit/ui/label.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/dialogs/progress_sheet.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::ProgressStep;
using ui_kit::StepState;

// One step in each state, so a single sheet shows all four looks; the order is not that of a real
// run.
constexpr std::array<ProgressStep, 4> kSteps = {{
    {"Reading the session file", StepState::Done},
    {"Checking audio", StepState::Active},
    {"Rebuilding waveform overviews", StepState::Pending},
    {"Reconnecting the mastering chain", StepState::Failed},
}};

struct RestoreLook {
    // No value means the amount of work is unknown, which is the indeterminate look.
    std::optional<float> fraction;
    bool steps = true;
    bool cancelling = false;
};

void restore_sheet(Context& ctx, const RestoreLook& look) {
    Ui ui = page_column(ctx, "gallery.progress.page", 20, 500);
    Label("Sessions — Night drive").sized(18.0f).show(ui);
    // Gives the sheet some page content to lie over.
    for (int i = 0; i < 10; ++i) Label("Master bus, 44.1 kHz, 3:42").show(ui);

    ui_kit::ProgressSheet sheet;
    sheet.id = WidgetId::from_text("vlt.restore");
    sheet.title = "Restoring session";
    sheet.subtitle = "Night drive master";
    sheet.status = "Checking audio";
    sheet.fraction = look.fraction;
    // When steps are off, the sheet's list is left as it was constructed.
    if (look.steps) sheet.steps = kSteps;
    sheet.note = "2 of 4";
    sheet.elapsed = 83.0f;
    sheet.width = 480.0f;
    sheet.icon = ui_kit::IconId::FolderOpen;
    sheet.cancellable = true;
    sheet.cancelling = look.cancelling;
    ui_kit::present_progress_sheet(ctx, sheet);
}

}  // namespace

void draw_progress_sheet_page(Context& ctx, const Painter&, const GalleryResources&) {
    restore_sheet(ctx, {.fraction = 0.62f});
}

void draw_progress_sheet_indeterminate_page(Context& ctx, const Painter&, const GalleryResources&) {
    restore_sheet(ctx, {.fraction = std::nullopt, .steps = false});
}

void draw_progress_sheet_cancelling_page(Context& ctx, const Painter&, const GalleryResources&) {
    restore_sheet(ctx, {.fraction = 0.38f, .cancelling = true});
}

}  // namespace veltrane::tools
