/*
 * Checks a label font before it replaces a kit button's own, and turns one pass's response for a
 * dial into a slider description plus at most one event.
 */
#include "app/views/common/toolkit_adapters.h"

#include <limits>
#include <optional>

#include "ui_kit/number_entry/slider_text.h"

namespace veltrane {
namespace {

using toolkit::AccessEventKind;

// The first match wins: a response with both clicked and changed set reports Clicked.
std::optional<AccessEventKind> first_event(const toolkit::Response& response) {
    if (response.clicked) return AccessEventKind::Clicked;
    if (response.double_clicked) return AccessEventKind::DoubleClicked;
    if (response.triple_clicked) return AccessEventKind::TripleClicked;
    if (response.gained_focus) return AccessEventKind::FocusGained;
    if (response.changed) return AccessEventKind::ValueChanged;
    return std::nullopt;
}

}  // namespace

ui_kit::ButtonSpec set_label_font(ui_kit::ButtonSpec label, toolkit::FontId font) {
    // A NaN size fails both comparisons and an infinite one the second, so neither reaches the
    // button.
    if (font.size > 0.0f && font.size <= std::numeric_limits<float>::max()) label.font = std::move(font);
    return label;
}

void report_slider_access(toolkit::Ui& region, const toolkit::Response& response, bool enabled, double value,
                          const std::string& label) {
    ui_kit::report_slider_info(region, response, enabled, value, label);
    const std::optional<AccessEventKind> kind = first_event(response);
    if (!kind) return;
    toolkit::AccessEvent event;
    event.kind = *kind;
    event.id = response.id;
    event.role = toolkit::AccessRole::Slider;
    event.label = label;
    event.enabled = enabled;
    region.ctx().report(std::move(event));
}

}  // namespace veltrane
