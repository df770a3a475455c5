#pragma once
// The kit's editable number: a bare value text the user drags to change or clicks to type into, shown and
// typed with the UI language's decimal separator. Built on the toolkit's DragValue; the value editor that
// places it between stepper buttons paints the frame around it.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/style/style.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

// The accessible labels of the stepper buttons, when the caller names them itself.
struct StepLabels {
    std::string decrease;
    std::string increase;
};

// The caller's description of a number field and of the stepper buttons around it.
struct NumberFieldSpec {
    float& value;  // the value being edited (read by the stepper buttons)
    std::optional<unsigned> decimals{};  // when set, exactly this many decimals are shown
    std::string suffix{};
    std::string prefix{};
    double speed = 1.0;  // the caller's drag speed; the field drags at a fifth of it
    std::optional<std::string> display_text{};  // shown as given while the field is not typed in
    std::optional<std::string> hint{};  // tooltip hint; none: the catalogue's "value.edit_hint"
    bool update_while_editing = false;
    float stepper_minimum = 0.0f;
    float stepper_maximum = 1.0f;
    std::optional<StepLabels> step_labels{};
};

// The name of the text style every text of the field is drawn in.
inline constexpr std::string_view kNumberFieldTextStyle = "lumbra-number-field-value";

// Draws the field into `ui`, a child region the caller opened over `rect`, and returns the drag widget's
// response; the edited value is left in `value`. `value_f64` is the same value for the typed-text
// pre-fill. Without the range flag the field works on [0, 1]. `id` is the widget id the drag widget has in
// this region; without one the typed text is left to the toolkit.
toolkit::Response show_number_field(toolkit::Ui& ui, const NumberFieldSpec& spec, const toolkit::Rect& rect,
                                    const toolkit::FontId& font, float& value, double value_f64, bool has_range,
                                    double minimum, double maximum, std::optional<toolkit::WidgetId> id);

// What the field's formatter knows besides the value.
struct NumberFieldFormatting {
    toolkit::Context* ctx = nullptr;
    toolkit::NumberFormatter style_formatter;  // the style's own; none: the toolkit's default
    std::optional<std::string> display_text{};
    std::optional<toolkit::WidgetId> id;
    LanguageCode language = language::English;
};

// The text shown for a value: while the field is typed in its full-precision text; else the display text
// when there is one; else the style's formatting. Localised, and a negative zero loses its sign.
std::string number_field_formatter(const NumberFieldFormatting& formatting, double value, int min_decimals,
                                   int max_decimals);

// Typed number text made plain: every White_Space character dropped, U+2212 (minus sign) turned into "-"
// and "," into "."; every other character kept. "−1 234,5" gives "-1234.5".
std::string normalise_number_text(std::string_view text);

// Typed text as decimal-comma languages write it: the normalised text, with an optional leading "+", read
// whole as one finite number. None for anything else.
std::optional<double> parse_number_text(std::string_view text);

// The value's shortest text that reads back as the same double, with the language's decimal separator.
std::string full_precision_text(LanguageCode language, double value);

// Fills the hover tooltip: the value's text when the style's explanation tooltips were on, then the hint.
void number_field_tooltip(toolkit::Ui& ui, bool explanation, LanguageCode language, double value,
                          const NumberFieldSpec& spec);

}  // namespace veltrane::ui_kit
