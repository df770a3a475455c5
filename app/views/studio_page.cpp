// The studio page's first form: the title, source, status and device lines, the failure text with a button
// that dismisses it, the transport buttons and the controls pane below them. The full studio layout takes
// its place.

#include "app/views/studio_page.h"

#include <algorithm>
#include <string_view>

#include "app/components/copy/app_catalog.h"
#include "app/views/controls/controls_pane.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

constexpr uint8_t kOpenAudioDialog = 3;
constexpr float kTitleSize = 22.0f;
constexpr float kLineSize = 15.0f;
constexpr float kSectionGap = 18.0f;
constexpr float kControlsHeight = 260.0f;

// The label is a catalogue key, translated here, so callers pass the English key and not a
// translated text. The button is drawn by this call, and the result is its click in this frame.
bool page_button(toolkit::Ui& ui, const StudioView& view, std::string_view label, ui_kit::ControlStyle style) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(translate_app_text(view.language, label));
    spec.style = style;
    return ui_kit::show_button(ui, spec).clicked;
}

}  // namespace

// Actions are returned in drawing order, the transport row's before the controls pane's; nothing
// is carried out here. The one thing changed directly is `failure`, which the Close button
// empties.
UiActions draw_studio_page(toolkit::Ui& ui, const StudioView& view, PageState& page, std::string& failure) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    UiActions actions;
    toolkit::Label(view.title).sized(kTitleSize).coloured(theme.text).made_strong().show(ui);
    toolkit::Label(view.source_label).sized(kLineSize).coloured(theme.text_muted).show(ui);
    ui.add_space(kSectionGap);
    toolkit::Label(view.status).sized(kLineSize).coloured(theme.text).show(ui);
    toolkit::Label(view.device_line).sized(kLineSize).coloured(theme.text_muted).show(ui);

    if (!failure.empty()) {
        ui.add_space(kSectionGap);
        ui.horizontal([&](toolkit::Ui& row) {
            toolkit::Label(std::string(translate_app_text(view.language, failure)))
                .sized(kLineSize)
                .coloured(theme.danger)
                .show(row);
            // The text has already been drawn in this frame, so the failure block disappears with
            // the next one.
            if (page_button(row, view, "Close", ui_kit::ControlStyle::Ghost)) failure.clear();
        });
    }

    ui.add_space(kSectionGap);
    ui.horizontal([&](toolkit::Ui& row) {
        if (page_button(row, view, "Open audio", ui_kit::ControlStyle::Primary))
            actions.push_back(ui_action::OpenDialog{kOpenAudioDialog});
        if (page_button(row, view, "Play or pause", ui_kit::ControlStyle::Secondary))
            actions.push_back(ui_action::PlayPause{});
        if (page_button(row, view, "Stop", ui_kit::ControlStyle::Secondary)) actions.push_back(ui_action::Stop{});
        // The job test comes first so that, without a running job, the button is neither drawn nor
        // given room.
        if (view.job_active && page_button(row, view, "Cancel", ui_kit::ControlStyle::DangerSoft))
            actions.push_back(ui_action::CancelJob{});
    });

    ui.add_space(kSectionGap);
    const toolkit::Rect free = ui.available_rect();
    // The pane takes what is left up to 260 points: with 400 free it gets 260, with 180 free it
    // gets 180.
    const toolkit::Rect pane_rect{free.min, {free.max.x, free.min.y + std::min(free.height(), kControlsHeight)}};
    toolkit::Ui pane = ui.child(pane_rect, toolkit::Layout::top_down(), "vlt.controls");
    // The page's stage_tabs go to the pane as its own state, and its actions are moved behind the
    // page's.
    for (UiAction& action : controls_pane(pane, view, page.stage_tabs)) actions.push_back(std::move(action));
    return actions;
}

}  // namespace veltrane
