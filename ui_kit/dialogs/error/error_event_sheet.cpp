/*
 * Shows one failure as a sheet and turns the user's clicks into a single decision code for the
 * frame. The entry point prepares a body and a footer callback and hands both to the shared sheet
 * presenter; the footer's buttons write into one local variable, which is read once the presenter
 * has returned. A close request from the sheet itself counts only when no button was clicked, and
 * the result then passes through a latch kept under the event's id. The body stacks the heading,
 * the hint and the technical section, which calls back into the row drawing defined here.
 */
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/dialogs/error/technical_section.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/confirm_sheet.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/info_sheet_parts.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/running_platform.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kErrorIcon = IconId::Alert;
constexpr IconId kHintIcon = IconId::Info;
constexpr IconId kRetryIcon = IconId::RotateClockwise;

// A missing text and one of nothing but white space both count as absent, so callers may
// dereference the optional after a true result. Trimming serves the test only; the text itself is
// used untrimmed.
bool present_text(std::optional<std::string_view> text) { return text && !trim_white_space(*text).empty(); }

// Pads on the left and never cuts: 7 with two digits gives "07", while 123 with two digits stays
// "123". The length check also keeps the unsigned subtraction from wrapping round.
std::string zero_padded(size_t number, int digits) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

// The title and the summary beside the error's icon tile.
void show_error_heading(Ui& region, const KitTheme& theme, const ErrorEvent& event, const DialogTexts& texts) {
    top_aligned_row(region, [&](Ui& row) {
        set_horizontal_spacing(row, 14.0f);
        IconTileSpec tile;
        tile.side = 42.0f;
        tile.tone = kToneDanger;
        show_icon_tile(row, theme, kErrorIcon, tile);
        // What the row has left after the tile, less 32 points, but at least 100 so that the
        // wrapped texts keep a usable column: 400 points left give 368, 120 give 100.
        const float text_width = std::max(row.available_size().x - 32.0f, 100.0f);
        row.allocate_ui_with_layout({text_width, 0.0f}, Layout::top_down(Align::Min), [&](Ui& column) {
            column.set_min_width(text_width);
            // With no vertical item spacing, the 5 points added between title and summary are the
            // whole gap.
            column.set_item_spacing({column.item_spacing().x, 0.0f});
            // Only a missing title falls back to the stock text; one that is present but empty is
            // shown as it is.
            const std::string_view title = event.title.value_or(texts[DialogText::SomethingWentWrong]);
            toolkit::Label(std::string(title)).sized(16.5f).coloured(theme.text).made_strong().wrapped(true).show(column);
            column.add_space(5.0f);
            toolkit::Label(std::string(event.summary)).sized(13.0f).coloured(theme.text_muted).wrapped(true).show(column);
        });
    });
}

// The footer's buttons besides copying the diagnostics; closing is the primary one unless a retry is offered.
struct ErrorButtons {
    ButtonSpec logs;
    ButtonSpec retry;
    ButtonSpec close;
};

// Fills in all three specs whether or not the event offers them; the footer and the width sum
// check the offer flags themselves.
ErrorButtons error_buttons(const ErrorEvent& event, const DialogTexts& texts) {
    ErrorButtons buttons;
    buttons.logs.label = std::string(texts[DialogText::RevealLogs]);
    buttons.retry.label = std::string(event.retry_label.value_or(texts[DialogText::Retry]));
    buttons.retry.style = ControlStyle::Primary;
    buttons.retry.leading_icon = kRetryIcon;
    buttons.close.label = std::string(texts[DialogText::Close]);
    buttons.close.style = event.offer_retry ? ControlStyle::Secondary : ControlStyle::Primary;
    return buttons;
}

// The width of the footer's buttons in one row, each with 8 points of spacing.
float error_footer_width(const Ui& footer_region, const KitTheme& theme, const DialogTexts& texts,
                         const ErrorEvent& event, const ErrorButtons& buttons) {
    // Every button brings its own 8 points, so the sum holds one gap more than lies between the
    // buttons: widths of 150 and 70 give 236, not 228. The choice of layout therefore leans
    // slightly towards two rows.
    const auto width_of = [&](const ButtonSpec& button) {
        return 8.0f + button_layout(button, footer_region, theme, theme.text).widths.width;
    };
    // This spec is measured and not shown. Its label, size and icon have to agree with what
    // copy_button draws, or the choice between one and two rows rests on a wrong width.
    ButtonSpec copy;  // as wide as the copy button
    copy.label = std::string(texts[DialogText::CopyDiagnostics]);
    copy.size = ControlSize::Small;
    copy.leading_icon = IconId::Copy;
    float width = width_of(copy) + width_of(buttons.close);
    if (event.offer_reveal_logs) width += width_of(buttons.logs);
    if (event.offer_retry) width += width_of(buttons.retry);
    return width;
}

}  // namespace

// The line labels are fixed English, while the build channel comes from the dialog texts. No
// newline is added at the end, and blank details leave out their heading as well.
std::string build_diagnostics_text(std::string_view product, std::string_view version, std::string_view summary,
                                   std::optional<std::string_view> details, const DialogTexts& texts) {
    std::string text = "Product: ";
    text.append(product).append(" v").append(version);
    text.append("\nBuild: ").append(texts[DialogText::ReleaseChannel]);
    text.append("\nPlatform: ").append(running_platform_text());
    text.append("\nSummary: ").append(summary);
    if (present_text(details)) text.append("\nDetails:\n").append(*details);
    return text;
}

void show_trace_lines(Ui& region, const ErrorTraceLines& lines) {
    const float width = std::max(region.available_size().x, 160.0f);
    region.set_item_spacing({region.item_spacing().x, 3.0f});
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        // Top-aligned and only as high as the line: a wrapped line makes its row taller.
        region.allocate_ui_with_layout({width, 0.0f}, Layout::left_to_right(Align::Min), [&](Ui& row) {
            // The top is read before the line is shown and the bottom after it, because the height
            // is known only once the text has wrapped. A row from 100 to 128 gets a rule from 101
            // to 127.
            const float top = row.max_rect().min.y;
            const float gutter_right = show_trace_line(
                row, lines.gutter_width, width, zero_padded(i + 1, lines.digits), lines.lines[i],
                [&](Ui& cell, std::string_view number) {
                    toolkit::Label(std::string(number)).sized(11.0f).coloured(lines.gutter).show(cell);
                },
                [&](Ui& column, float text_width, std::string_view text) {
                    column.set_max_width(text_width);
                    toolkit::Label(std::string(text)).sized(11.0f).coloured(lines.text).wrapped(true).show(column);
                });
            const float bottom = row.min_rect().max.y;
            // The check comes after the layout, so a row out of view still takes up its height and
            // only the painting of its rule is skipped.
            if (!row.is_visible()) return;
            const float x = gutter_right + 5.5f;
            row.painter().line_segment({x, top + 1.0f}, {x, bottom - 1.0f}, {1.0f, lines.rule});
        });
    }
}

uint8_t present_error_event_sheet(toolkit::Context& ctx, const ErrorEvent& event) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    // Built on every call and not just on a click, because copy_button is given the finished text.
    const std::string diagnostics =
        build_diagnostics_text(event.product, event.version, event.summary, event.details, texts);

    SheetSpec spec;
    spec.tone_or_corner_close = 1;
    spec.sheet_id = event.id;
    spec.close_label = texts[DialogText::Close];
    spec.width = requested_sheet_width(event.width);

    // Both callbacks capture locals of this function by reference, so they may run only during the
    // present_dialog_sheet call and must not be kept beyond it.
    const auto body = [&](Ui& region, const SheetEntrance&) {
        show_error_heading(region, theme, event, texts);
        // Each optional part adds its own space above, so an absent one leaves no gap behind.
        if (present_text(event.hint)) {
            region.add_space(14.0f);
            show_tone_callout(region, theme, kHintIcon, theme.accent_strong, *event.hint);
        }
        if (present_text(event.details)) {
            region.add_space(12.0f);
            show_technical_section(region, theme, event.id, *event.details, event.details_open,
                                   texts[DialogText::TechnicalDetails]);
        }
    };
    // Should several buttons report a click in the same frame, the last write wins, in the order
    // copy, logs, retry, close.
    uint8_t choice = kErrorOpen;
    const ErrorButtons buttons = error_buttons(event, texts);
    const auto copy_and_logs = [&](Ui& row) {
        set_horizontal_spacing(row, 8.0f);
        if (copy_button(row, event.id.child("copy-diag"), texts, texts[DialogText::CopyDiagnostics], diagnostics)) {
            choice = kErrorCopied;
        }
        if (event.offer_reveal_logs && show_button(row, buttons.logs).clicked) choice = kErrorRevealLogs;
    };
    const auto retry_and_close = [&](Ui& row) {
        // Laid out from the right, so the first button shown is the outermost: Retry at the far
        // right with Close to its left, or Close alone at the edge when no retry is offered.
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, 8.0f);
            if (event.offer_retry && show_button(end, buttons.retry).clicked) choice = kErrorRetry;
            if (show_button(end, buttons.close).clicked) choice = kErrorClosed;
        });
    };
    const auto footer = [&](Ui& footer_region) {
        if (error_footer_width(footer_region, theme, texts, event, buttons) <= footer_region.available_size().x) {
            centred_row(footer_region, [&](Ui& row) {
                copy_and_logs(row);
                retry_and_close(row);
            });
            return;
        }
        // Long translations: copying and the logs take a row of their own above the ways out.
        centred_row(footer_region, copy_and_logs);
        centred_row(footer_region, retry_and_close);
    };
    const SheetOutcome<std::monostate> outcome = present_dialog_sheet(ctx, spec, body, footer);
    uint8_t decision = choice;
    // A button outranks the sheet's own close request: if the diagnostics were copied in the frame
    // of such a request, the decision stays kErrorCopied.
    if (decision == kErrorOpen && outcome.close_requested) decision = kErrorClosed;
    return latch_decision(ctx, event.id.child("dk-error-event"), kErrorOpen, decision);
}

}  // namespace veltrane::ui_kit
