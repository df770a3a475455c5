#include "app/views/page/pane_stand_ins.h"

#include <string_view>

#include "app/components/copy/app_catalog.h"
#include "app/views/commands/studio_commands.h"
#include "app/views/studio/panel_cells.h"
#include "app/views/timeline/timeline.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/button/button.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

constexpr float kTransportHeight = 44.0f;
constexpr float kStatusHeight = 29.0f;

// An outlined rectangle over the whole area with the name of the view that will fill it.
void labelled_outline(toolkit::Ui& ui, std::string_view name) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const toolkit::Rect area = toolkit::expand_rect(ui.max_rect(), -4.0f);
    ui.painter().rect_stroke(area, toolkit::CornerRadius::same(6.0f), {1.0f, theme.border},
                             toolkit::StrokeKind::Inside);
    ui.painter().text(toolkit::rect_center(area), toolkit::Align2::center_center(), std::string(name),
                      toolkit::FontId{12.0f, toolkit::proportional_family()}, theme.text_muted);
}

bool transport_button(toolkit::Ui& ui, const StudioView& view, std::string_view label, ui_kit::ControlStyle style) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(translate_app_text(view.language, label));
    spec.style = style;
    return ui_kit::show_button(ui, spec).clicked;
}

}  // namespace

void show_transport_panel(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    toolkit::Frame frame;
    frame.inner_margin = {14, 14, 0, 0};
    frame.fill = dark ? toolkit::Color32{0x12, 0x15, 0x20, 255} : toolkit::Color32{0xF1, 0xF0, 0xED, 255};
    toolkit::TopBottomPanel panel;
    panel.id = toolkit::WidgetId::from_text("vlt.transport");
    panel.exact_height = kTransportHeight;
    panel.frame = frame;
    panel.show(ui.ctx(), [&](toolkit::Ui& body) { transport_frame(body, {view, page, actions}); });
}

void draw_transport_bar(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    ui.horizontal([&](toolkit::Ui& row) {
        if (transport_button(row, view, "Open audio", ui_kit::ControlStyle::Primary))
            queue_command(StudioCommand::OpenAudio, view, page, actions);
        if (transport_button(row, view, "Play or pause", ui_kit::ControlStyle::Secondary))
            queue_command(StudioCommand::PlayPause, view, page, actions);
        if (transport_button(row, view, "Stop", ui_kit::ControlStyle::Secondary)) actions.push_back(ui_action::Stop{});
        if (view.job_active && transport_button(row, view, "Cancel", ui_kit::ControlStyle::DangerSoft))
            actions.push_back(ui_action::CancelJob{});
        app::draw_timeline(row, view, actions, row.available_size().x, false);
    });
}

void draw_toolbar(toolkit::Ui& ui, const StudioView&, PageState&, UiActions&) {
    constexpr float kToolbarWidth = 240.0f;
    const toolkit::Rect row = ui.allocate_space({kToolbarWidth, ui.available_size().y});
    toolkit::Ui inner = ui.child(row, ui.layout());
    labelled_outline(inner, "toolbar");
}

toolkit::Response show_status_bar_panel(toolkit::Ui& ui, const StatusBarSpec& spec) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    toolkit::Frame frame;
    frame.inner_margin = {14, 12, 0, 0};
    frame.fill = theme.surface;
    toolkit::TopBottomPanel panel;
    panel.side = toolkit::PanelSide::Bottom;
    panel.id = spec.id;
    panel.exact_height = kStatusHeight;
    panel.frame = frame;
    const toolkit::Response response = panel
                                           .show(ui.ctx(),
                                                 [&](toolkit::Ui& body) {
                                                     body.horizontal([&](toolkit::Ui& row) {
                                                         toolkit::Label(spec.status).coloured(theme.text).show(row);
                                                         toolkit::Label(spec.detail).coloured(theme.text_muted).show(row);
                                                     });
                                                 })
                                           .first;
    const toolkit::Rect r = response.rect;
    ui.ctx().layer_painter(toolkit::LayerId::background()).line_segment(r.min, {r.max.x, r.min.y}, {1.0f, theme.border});
    return response;
}

UiActions meter_column(toolkit::Ui& ui, const StudioView&, PageState&) {
    labelled_outline(ui, "meter column");
    return {};
}

void draw_report_centre(toolkit::Ui& ui, const StudioView&, PageState&, UiActions&) {
    labelled_outline(ui, "report centre");
}

}  // namespace veltrane
