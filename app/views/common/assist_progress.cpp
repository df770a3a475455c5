/*
 * Shows how far the analysis has come, or what the user must do to start it, beside a Cancel
 * button. One fraction drives it all: it selects the message, adds the percentage and sets the
 * length of the line along the bottom. The button is laid out first, because the text gets the
 * width it leaves.
 */
#include "app/views/common/assist_progress.h"

#include <string>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/report_colours.h"
#include "app/views/common/text_line.h"
#include "base/numbers.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane {
namespace {

using toolkit::Rect;

std::string progress_text(const StudioView& view, float progress) {
    const char* message = "Analyzing";
    // Written as a negation so that NaN counts as no progress too. A hosted view gets the host
    // message even if live input is also on.
    if (!(progress > 0.0f) && view.hosted) {
        message = "Start playback in your host";
    } else if (!(progress > 0.0f) && view.live) {
        message = "Play some music into the input";
    }
    std::string text(translate_app_text(view.language, message));
    if (progress > 0.0f) {
        // Multiplied in float: 0.42f reads 42, not the 41 its double expansion would truncate to.
        text += "    ";
        text += format_percent(view.language, saturating_cast<uint32_t>(100.0f * progress));
    }
    return text;
}

}  // namespace

float assist_progress_fraction(const StudioView& view) {
    // Hosted or live input ignores the job entirely, and reads 0 while no live view exists.
    if (view.hosted || view.live) return view.live_view ? live_analysis_coverage(view.live_view->live_analysis) : 0.0f;
    return view.job_active ? view.progress : 0.0f;
}

void draw_assist_progress(toolkit::Ui& ui, const StudioView& view, const Rect& strip, UiActions& actions) {
    const float progress = assist_progress_fraction(view);
    const std::string text = progress_text(view, progress);
    const ReportColours colours = report_colours(kHeaderIsDark);

    const Rect row{{strip.min.x + 9.0f, strip.min.y}, {strip.max.x - 9.0f, strip.max.y}};
    toolkit::Ui buttons = ui.child(row, toolkit::Layout::right_to_left(toolkit::Align::Center));
    ui_kit::ButtonSpec cancel;
    cancel.label = std::string(translate_app_text(view.language, "Cancel"));
    cancel.leading_icon = ui_kit::IconId::Close;
    if (ui_kit::show_button(buttons, cancel).clicked) actions.push_back(ui_action::CloseMixAssist{});

    const float left = row.min.x;
    // Buttons fill the row from the right, so what remains available now ends where Cancel begins.
    const float right = buttons.available_rect().max.x;
    const float cy = 0.5f * (strip.min.y + strip.max.y);
    const toolkit::Response hover =
        ui.interact({{left + 6.0f, strip.min.y}, {right - 6.0f, strip.max.y}}, ui.id().child("assist.progress"),
                    toolkit::Sense::hover());
    ui_kit::describe_control(ui, hover.id, toolkit::AccessRole::ProgressIndicator, text);
    toolkit::show_hover_text(ui, hover, text);
    // The description and tooltip are already registered here; an invisible region skips only the
    // painting.
    if (!ui.is_visible()) return;

    const toolkit::Painter painter = ui.painter();
    ui_kit::paint_icon(ui_kit::IconId::Waveform, painter,
                       Rect::from_min_size({left + 15.0f - 8.5f, cy - 8.5f}, {17.0f, 17.0f}), colours.accent);
    layout_text_line(painter, {{left + 32.0f, strip.min.y}, {right - 6.0f, strip.max.y}},
                     toolkit::Align2::left_center(), text, 12.0f, colours.strong);
    if (progress > 0.0f) {
        // A 2-point stroke centred 1 point above the edge fills the strip's last two points. It
        // spans the strip, not the inset row: at 0.42, a 400-point strip gets 168 points.
        const float y = strip.max.y - 1.0f;
        painter.line_segment({strip.min.x, y}, {strip.min.x + progress * strip.width(), y},
                             toolkit::Stroke{2.0f, colours.accent});
    }
}

}  // namespace veltrane
