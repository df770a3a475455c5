#include "app/views/page/pane_stand_ins.h"

#include <string_view>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// An outlined rectangle over the whole area with the name of the view that will fill it.
void labelled_outline(toolkit::Ui& ui, std::string_view name) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const toolkit::Rect area = toolkit::expand_rect(ui.max_rect(), -4.0f);
    ui.painter().rect_stroke(area, toolkit::CornerRadius::same(6.0f), {1.0f, theme.border},
                             toolkit::StrokeKind::Inside);
    ui.painter().text(toolkit::rect_center(area), toolkit::Align2::center_center(), std::string(name),
                      toolkit::FontId{12.0f, toolkit::proportional_family()}, theme.text_muted);
}

}  // namespace

UiActions meter_column(toolkit::Ui& ui, const StudioView&, PageState&) {
    labelled_outline(ui, "meter column");
    return {};
}

void draw_report_centre(toolkit::Ui& ui, const StudioView&, PageState&, UiActions&) {
    labelled_outline(ui, "report centre");
}

}  // namespace veltrane
