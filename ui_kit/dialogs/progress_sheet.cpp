/*
 * Presents a running job's sheet for one frame and reports whether the user asked to cancel. The
 * body eases the fraction once and gives that value to both the percentage and the bar, so they
 * agree. Clicks in the footer and close requests from the presenter are joined after the sheet has
 * been presented, then pass through a latch that yields the returned code. One condition,
 * cancellable and not yet cancelling, governs every way to cancel.
 */
#include "ui_kit/dialogs/progress_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/widgets/spinner.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/elapsed_text.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/progress_display.h"
#include "ui_kit/dialogs/progress_steps.h"
#include "ui_kit/dialogs/progress_track.h"
#include "ui_kit/dialogs/prompt_rules.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Label;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kCancelIcon = IconId::Close;
constexpr float kPercentPoints = 22.0f;

// An absent text and one of white space alone count the same, so neither leaves an empty label
// behind.
bool has_text(std::optional<std::string_view> text) { return text && !trim_white_space(*text).empty(); }

struct Percentage {
    std::string text;
    float column = 0.0f;  // max(text width + 14, 58)
};

// Expects a finite fraction from 0 to 1, which shown_fraction ensures; 0.426 becomes "43%". The
// text is measured at the size the header later draws it in. A width of 40 gives the minimum
// column of 58, and 50 gives 64.
Percentage percentage(const toolkit::Painter& painter, float shown) {
    Percentage p;
    p.text = std::to_string(std::lround(shown * 100.0f)) + "%";
    const float width = measure_text(painter, p.text, {kPercentPoints, toolkit::proportional_family()});
    p.column = std::max(width + 14.0f, 58.0f);
    return p;
}

void show_progress_header(Ui& region, const KitTheme& theme, const ProgressSheet& sheet, const std::optional<Percentage>& pct,
                 bool corner_close, float arc_phase) {
    // Keeps 32 points free at the right for the corner close when there is one.
    const float g = std::max(std::max(region.available_size().x, 220.0f) - (corner_close ? 32.0f : 0.0f), 180.0f);
    // The title's wrap width is what remains beside the 46-point tile, a 14-point allowance and
    // the percentage column. With g at 448 and a column of 58 that is 330. Without the limit a
    // long title could take the room the percentage needs.
    const float text_width = std::max(g - 46.0f - 14.0f - (pct ? pct->column : 0.0f), 96.0f);
    sized_region(region, {g, 46.0f}, Layout::left_to_right(Align::Center), [&](Ui& row) {
        progress_summary_row(
            row, theme, {sheet.icon, sheet.subtitle, arc_phase},
            pct ? std::optional<std::string>(pct->text) : std::nullopt,
            [&](Ui& column, std::optional<std::string_view> subtitle) {
                // The limit must be set before the labels are added, since they wrap to it.
                column.set_max_width(text_width);
                column.set_item_spacing({column.item_spacing().x, 2.0f});
                Label(std::string(sheet.title)).sized(15.0f).made_strong().coloured(theme.text).wrapped(true).show(column);
                if (has_text(subtitle)) {
                    Label(std::string(*subtitle)).sized(12.0f).coloured(theme.text_muted).wrapped(true).show(column);
                }
            },
            [&](Ui& end, std::string text) {
                Label(std::move(text)).sized(kPercentPoints).coloured(theme.text).show(end);
            });
    });
}

// The fraction the bar and the percentage show, eased toward the sheet's; none while the work is of unknown
// length.
std::optional<float> shown_fraction(toolkit::Context& ctx, const ProgressSheet& sheet) {
    if (!sheet.fraction) return std::nullopt;
    // Clamping alone would let NaN through to the smoothing and the rounding, so a value that is
    // not finite becomes 0 first.
    const float target = std::isfinite(*sheet.fraction) ? std::clamp(*sheet.fraction, 0.0f, 1.0f) : 0.0f;
    // The eased value is kept under the sheet's id, so two sheets shown together need different
    // ids. It is clamped again so that the bar and the percentage receive 0 to 1 whatever the
    // easing returns.
    return std::clamp(smooth_value(ctx, sheet.id.child("pct"), target, 10.0f), 0.0f, 1.0f);
}

// The bar across the sheet: filled to the shown fraction, else running to and fro.
void show_progress_bar(Ui& region, toolkit::Context& ctx, const KitTheme& theme, std::optional<float> shown) {
    const float track_width = std::max(region.available_size().x, 120.0f);
    // The space is claimed before the visibility test, so the rows below keep their place when the
    // bar is not painted.
    const toolkit::Rect track =
        region.allocate_exact_size({track_width, kProgressTrackHeight}, toolkit::Sense::hover()).rect;
    if (!region.is_visible()) return;
    TrackMotion motion;
    motion.reduced_motion = theme.reduce_motion;
    // The phases ask for the next frame: only a sheen that runs or a segment that glides takes one.
    if (shown && *shown > 0.001f && determinate_fill_width(*shown, track_width) > 22.0f) {
        motion.sheen_phase = indeterminate_phase(ctx, 1.55f);
    }
    // Without a fraction the sheen phase stays untouched, and with one this phase does; the two
    // motions never run together.
    if (!shown) motion.indeterminate_phase = indeterminate_phase(ctx, 2.0f);
    paint_progress_track(region.painter(), theme, track, shown, motion);
}

// The footer at the right: the cancel button, or while cancelling a note and a spinner. Returns whether
// cancel was clicked.
bool show_progress_cancel(Ui& footer_region, const KitTheme& theme, const ProgressSheet& sheet,
                          const DialogTexts& texts, std::string_view cancel_label) {
    bool clicked = false;
    centred_row(footer_region, [&](Ui& row) {
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, 8.0f);
            // The row fills from the right: the note sits at the edge and the spinner to its left.
            // The return leaves only this callback, so clicked stays false and a second cancel
            // cannot be reported.
            if (sheet.cancelling) {
                Label(std::string(texts[DialogText::Cancelling])).sized(12.0f).coloured(theme.text_muted).show(end);
                toolkit::Spinner{toolkit::kSpinnerSize, theme.text_muted}.show(end);
                return;
            }
            ButtonSpec cancel;
            cancel.label = std::string(cancel_label);
            cancel.style = ControlStyle::Ghost;
            cancel.size = ControlSize::Medium;
            cancel.leading_icon = kCancelIcon;
            clicked = show_button(end, cancel).clicked;
        });
    });
    return clicked;
}

void show_elapsed_row(Ui& region, const KitTheme& theme, const ProgressSheet& sheet, const DialogTexts& texts) {
    const float width = std::max(region.available_size().x, 180.0f);
    sized_region(region, {width, 20.0f}, Layout::left_to_right(Align::Center), [&](Ui& row) {
        // The caption and the time start at the left; the note, if it has text, takes the right
        // end of the same 20-point line.
        progress_caption_row(row, texts[DialogText::Elapsed], format_elapsed(sheet.elapsed), [&](Ui& end) {
            if (has_text(sheet.note)) Label(std::string(*sheet.note)).sized(11.5f).coloured(theme.text_muted).show(end);
        });
    });
}

}  // namespace

uint8_t present_progress_sheet(toolkit::Context& ctx, const ProgressSheet& sheet) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    // Once cancelling is set this turns false, which at the same time removes the corner close's
    // room in the header, disables Escape and makes the final test refuse a request.
    const bool cancel_active = sheet.cancellable && !sheet.cancelling;
    // The label serves both the footer button and the corner close. Only an absent label falls
    // back to the standard text; an empty one is used as given.
    const std::string_view cancel_label = sheet.cancel_label.value_or(texts[DialogText::Cancel]);

    SheetSpec spec;
    spec.tone_or_corner_close = cancel_active ? 1 : 0;
    spec.sheet_id = sheet.id;
    spec.close_label = cancel_label;
    // 200 becomes 240, and NaN or infinity becomes 520. The finite test comes first because
    // std::max would hand a NaN on.
    spec.width = std::isfinite(sheet.width) ? std::max(sheet.width, 240.0f) : 520.0f;
    // A click beside the card must not count as a wish to cancel the job.
    spec.close_on_backdrop = false;
    spec.close_on_escape = cancel_active;
    spec.immediate = true;

    const auto body = [&](Ui& region, const SheetEntrance&) {
        const std::optional<float> shown = shown_fraction(ctx, sheet);
        std::optional<Percentage> pct;
        // Computed before the header because the title's wrap width depends on the percentage
        // column. With no fraction there is no percentage and no column.
        if (shown) pct = percentage(region.painter(), *shown);
        show_progress_header(region, theme, sheet, pct, cancel_active, indeterminate_phase(ctx, 1.4f));

        region.add_space(14.0f);
        // Trimming serves only the test; a status that has text is shown as given, outer spaces
        // included.
        const bool blank = trim_white_space(sheet.status).empty();
        const std::string status(blank ? texts[DialogText::Working] : sheet.status);
        Label(status).sized(12.5f).coloured(theme.text).wrapped(true).show(region);

        region.add_space(10.0f);
        show_progress_bar(region, ctx, theme, shown);
        region.add_space(10.0f);
        show_elapsed_row(region, theme, sheet, texts);
        if (!sheet.steps.empty()) {
            const bool active = std::any_of(sheet.steps.begin(), sheet.steps.end(),
                                            [](const ProgressStep& s) { return s.state == StepState::Active; });
            // Steps that are all pending, done or failed get a fixed phase of 0; the running phase
            // is asked for only when one is active.
            show_progress_steps(region, theme, sheet.steps, active ? indeterminate_phase(ctx, 1.8f) : 0.0f);
        }
    };

    // Written by the footer callback while the sheet is being presented, so it may be read only
    // after that call. It stays false when there is no footer.
    bool cancel_clicked = false;
    const auto footer = [&](Ui& footer_region) {
        cancel_clicked = show_progress_cancel(footer_region, theme, sheet, texts, cancel_label);
    };
    bool close_requested = false;
    // The footer also appears while cancelling when cancellable is false, so the note and spinner
    // have a place.
    if (sheet.cancellable || sheet.cancelling) {
        close_requested = present_dialog_sheet(ctx, spec, body, footer).close_requested;
    } else {
        close_requested = present_dialog_sheet(ctx, spec, body).close_requested;
    }
    // A close request from the presenter counts as a cancel, but only while cancelling is
    // possible. The sheet stays up either way, until the caller stops presenting it.
    const bool cancel = cancel_active && (close_requested || cancel_clicked);
    // Called in every frame, also with nothing to report, so that a decision kept from a discarded
    // pass can still be delivered.
    return latch_decision(ctx, sheet.id.child("dk-prog-cancel"), kProgressRunning,
                          cancel ? kProgressCancelRequested : kProgressRunning);
}

}  // namespace veltrane::ui_kit
