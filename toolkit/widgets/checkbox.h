#pragma once
// The checkbox: a small box with a tick and a label beside it, bound to the caller's flag. A pointer
// click on the box or the label, or Space while it has the focus, flips the flag; Enter stays with the
// caller (a sheet's confirm keeps its Enter). Reported to accessibility as a checkbox with its state.

#include <optional>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

class Checkbox {
public:
    Checkbox(bool& checked, std::string label) : checked_(checked), label_(std::move(label)) {}

    Checkbox& id(WidgetId id) { id_ = id; return *this; }
    // The label's font and colour; absent: the style's body font and the widget's text colour.
    Checkbox& font(FontId font) { font_ = std::move(font); return *this; }
    Checkbox& text_colour(Color32 colour) { text_colour_ = colour; return *this; }
    // The fill of a ticked box, drawn with a tick in the colour; absent: the style's selection colours.
    Checkbox& ticked_colours(Color32 fill, Color32 tick) {
        ticked_fill_ = fill;
        tick_colour_ = tick;
        return *this;
    }

    // `changed` is set in the frame the flag flipped.
    Response show(Ui& ui);

private:
    bool& checked_;
    std::string label_;
    std::optional<WidgetId> id_;
    std::optional<FontId> font_;
    std::optional<Color32> text_colour_;
    std::optional<Color32> ticked_fill_;
    std::optional<Color32> tick_colour_;
};

}  // namespace veltrane::toolkit
