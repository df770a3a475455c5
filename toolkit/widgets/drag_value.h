#pragma once
// The numeric drag widget: a number the user drags to change or clicks to type into.
//
// Dragging right or up adds `speed` per point of pointer motion (a tenth of that with Shift). The range
// applies only when the user changes the value: a value outside it is shown as it is until dragged or
// typed. A click (or keyboard focus) switches to text editing: the edit text is stored under the
// widget's id as DragValueEditText, with the text edit's state (TextEditState) under the same id, all
// selected; the UI kit may store its own edit text first. Enter or a click elsewhere reads the text with
// the parser (text it refuses keeps the value); Escape drops the edit.

#include <optional>
#include <string>

#include "toolkit/drag_value/drag_value_logic.h"
#include "toolkit/drag_value/number_text.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

// The text being typed into a numeric drag widget, under its id while the edit lasts.
struct DragValueEditText {
    std::string text;
};

class DragValue {
public:
    explicit DragValue(float& value) : value_(value) {}

    DragValue& id(WidgetId id) { id_ = id; return *this; }
    DragValue& speed(double speed) { speed_ = speed; return *this; }
    DragValue& range(double min, double max) { range_ = DragRange{min, max}; return *this; }
    DragValue& min_decimals(int decimals) { min_decimals_ = decimals; return *this; }
    DragValue& max_decimals(int decimals) { max_decimals_ = decimals; return *this; }
    DragValue& fixed_decimals(int decimals) { return min_decimals(decimals).max_decimals(decimals); }
    DragValue& prefix(std::string prefix) { prefix_ = std::move(prefix); return *this; }
    DragValue& suffix(std::string suffix) { suffix_ = std::move(suffix); return *this; }
    // Whether the value follows the typed text before the edit ends.
    DragValue& update_while_editing(bool update) { update_while_editing_ = update; return *this; }
    // Replaces the style's number formatter (and the toolkit's own) for this widget.
    DragValue& formatter(NumberFormatter formatter) { formatter_ = std::move(formatter); return *this; }
    // Replaces the toolkit's own parser (parse_number_text_default).
    DragValue& parser(NumberParser parser) { parser_ = std::move(parser); return *this; }

    Response show(Ui& ui);

private:
    std::string format(const Style& style, double value) const;
    // Reads typed text into the value; true when the value changed.
    bool apply_text(std::string_view text);
    // Ends an edit left behind by a focus gone elsewhere: Escape drops it, anything else reads its text.
    // True when the value changed.
    bool end_left_edit(Memory& memory, WidgetId id, bool escape);
    // Follows the shown text, whether it is being typed into or not.
    Vec2 widget_size(Context& ctx, const Style& style, const FontId& font) const;
    // The widget while it is typed into: a text edit of the widget's size.
    Response show_editing(Ui& ui, WidgetId id, const FontId& font);
    // A drag adds its motion to the unrounded value, which shows rounded to the step's decimals.
    void follow_drag(Memory& memory, WidgetId id, Response& response, bool fine);

    float& value_;
    std::optional<WidgetId> id_;
    double speed_ = 1.0;
    std::optional<DragRange> range_;
    int min_decimals_ = 0;
    std::optional<int> max_decimals_;
    std::string prefix_;
    std::string suffix_;
    bool update_while_editing_ = true;
    NumberFormatter formatter_;
    NumberParser parser_;
};

// The explanation the widget shows on hover when the style's explanation tooltips are on.
std::string drag_value_explanation(std::string_view value_text);

}  // namespace veltrane::toolkit
