#pragma once
// The kit's search field: a one-line query input with a leading magnifier that focuses it, a clear
// button, an optional count badge, and Escape that clears the text and then leaves the field. An
// input-method composition keeps its Escape. The caller owns the text; nothing is persisted.
//
// Also the kit's rule for fitting a control's width to the space at hand, shared by the text fields.

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/controls/control_metrics.h"

namespace veltrane::ui_kit {

struct SearchFieldOptions {
    std::optional<float> width;  // absent: 280
    uint64_t id_source = 0;
    std::string* text = nullptr;  // the caller's query, edited in place; must be set
    std::string placeholder;      // hint while empty; default accessible label and event hint
    std::string clear_label;      // tooltip and accessible name of the clear button
    std::optional<std::string> accessible_label;
    std::optional<std::string> suffix;  // badge text while idle, such as a result count
    ControlSize size_class = ControlSize::Auto;
};

struct SearchFieldOutput {
    toolkit::Response response;  // of the text input
    bool cleared = false;        // Escape or the clear button emptied the text in this frame
};

// Below these field widths the clear button, the magnifier and the badge are left out.
inline constexpr float kSearchClearMinWidth = 52.0f;
inline constexpr float kSearchMagnifierMinWidth = 64.0f;
inline constexpr float kSearchBadgeMinWidth = 96.0f;

SearchFieldOutput search_field_input(toolkit::Ui& region, const SearchFieldOptions& options);

// The width for a control that asks for `desired` and needs at least `minimum` with `available` points
// free: the minimum wins over a smaller request and the available width (never below 24) caps everything.
// Without a finite available width the larger of minimum and desired (240 when desired is not finite)
// stands in for it. A not-a-number operand of any comparison yields the other operand.
float fit_width(float available, float desired, float minimum);

// `fit_width` with the region's available width.
float fit_control_width(const toolkit::Ui& region, float desired, float minimum);

// Where the query goes inside a search field and what the field shows around it.
struct SearchFieldLayout {
    bool clear_button = false;
    bool magnifier = false;
    float right_reserve = 0.0f;
    toolkit::Rect text;
};
// `badge_text_width` is the suffix laid out at 10.5 points (unused without a suffix).
SearchFieldLayout search_field_layout(const toolkit::Rect& field, bool has_text,
                                      std::optional<float> badge_text_width);

// The search field's frame and magnifier, and the badge of an idle field with a suffix.
void paint_field_frame(toolkit::Ui& region, const toolkit::Rect& field, uint8_t radius, const KitTheme& theme,
                       bool focused, float t, const FieldFrameSlots& slots, bool show_magnifier, bool has_text,
                       float width, const std::optional<std::string>& suffix);
FieldFrameLook search_field_frame_look(const KitTheme& theme, float t, bool enabled);

// A badge whose right edge is at `right_x`, centred on `centre_y`; returns its width.
float paint_field_badge(const toolkit::Painter& painter, const KitTheme& theme, float right_x, float centre_y,
                        const std::string& text);

// Empties the text so that the input's undo brings it back.
void clear_text_with_undo(toolkit::Ui& region, toolkit::WidgetId input_id, std::string& text);

}  // namespace veltrane::ui_kit
