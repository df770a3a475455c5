#pragma once
// The value field under a parameter dial: the parameter's value with its unit, dragged in unit-sized
// steps or typed in the UI language; a Tone band dial has a second field for its frequency, in the band's
// colour. Edits go to the engine as the dial's own edit requests.

#include <cstdint>
#include <string>

#include "app/state/ui_action.h"
#include "toolkit/color.h"
#include "toolkit/ui/response.h"

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StudioView;

// What dial_value_editor shows and edits.
struct DialValueEditorSpec {
    toolkit::WidgetId id;
    float& value;               // edited in place
    float step = 1.0f;          // one point of drag
    std::string label;          // the full parameter name, for accessibility
    std::string display_text;   // the value with its unit, shown while not typed in
    toolkit::Color32 text_colour;
    float minimum = 0.0f;       // a typed or dragged value is clamped to [minimum, maximum]
    float maximum = 1.0f;
    float width = 106.0f;
    uint8_t size_class = 1;     // 1: 24 px high with 12-px text; 2: 28/13; 3: 34/13.5; 0: by the density
};

// Field height and text size of a size class; class 0 follows the theme's density.
struct DialEditorMetrics {
    float height;
    float text_size;
};
DialEditorMetrics dial_editor_metrics(uint8_t size_class, bool comfortable);

// How a value text fits its field: the text size, the field's width and the padding left and right of the text
// together.
struct ValueFieldFit {
    float text_size;
    float width;
    float padding;
};

// A text `text_width` wide at `size` points in a field `width` wide with `padding`, within the dial's `room`. The
// value is never cut while the room holds it: a text too wide shrinks one step at most (fitted_label_size),
// then the field widens toward the room, then the padding gives way to the text.
ValueFieldFit fit_value_field(float text_width, float size, float width, float room, float padding);

// Draws the field at the region's cursor, min(spec width, available) wide, wider when its text needs it. Escape while the field has
// keyboard focus writes back the value it had when the edit began. The response is changed when the
// value differs from the one passed in; a 1-px accent underline shows while hovered, focused or edited.
toolkit::Response dial_value_editor(const DialValueEditorSpec& spec, toolkit::Ui& ui);

// The field of parameter `id` (0 to 38; a switch shows 0 or 1), or with `companion` the second field of a
// Tone band dial in its band's colour, pushing its edits through emit_edit_actions.
void dial_value_field(toolkit::Ui& ui, const StudioView& view, UiActions& actions, uint32_t id, bool companion);

}  // namespace veltrane
