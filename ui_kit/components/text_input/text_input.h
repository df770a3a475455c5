#pragma once
// The kit's one-line text input: a field of the control size's height with the kit's frame, an optional
// leading icon, prefix and suffix texts, a check mark when valid, an eye button that reveals a secret,
// and a warning or error line under it. The caller owns the text; the input edits it in place. Only the
// reveal flag and the focus transition are kept, in context memory; nothing is persisted.

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/control_metrics.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class FieldStatusKind : uint8_t { None = 0, Valid = 1, Warning = 2, Error = 3 };

// The validation state of a field; warnings and errors carry the message shown under it.
struct FieldStatus {
    FieldStatusKind kind = FieldStatusKind::None;
    std::string message;

    static FieldStatus none() { return {}; }
    static FieldStatus valid() { return {FieldStatusKind::Valid, {}}; }
    static FieldStatus warning(std::string message) { return {FieldStatusKind::Warning, std::move(message)}; }
    static FieldStatus error(std::string message) { return {FieldStatusKind::Error, std::move(message)}; }
};

struct TextInputOptions {
    FieldStatus status;
    std::optional<float> width;       // absent: 260
    std::optional<float> height;      // absent: the size's height
    std::optional<float> text_size;   // absent: the size's text size
    std::optional<float> side_inset;  // horizontal inset of the text; absent: 10
    uint64_t id_source = 0;
    std::string* text = nullptr;      // the caller's value, edited in place; must be set
    std::string placeholder;          // hint while empty; default accessible label
    std::string show_label;           // the eye button while the secret is hidden
    std::string hide_label;           // the eye button while the secret is shown
    std::optional<std::string> accessible_label;
    std::optional<std::string> prefix;
    std::optional<std::string> suffix;
    bool secret = false;
    bool monospace = false;
    ControlSize size = ControlSize::Auto;
    IconId icon = kNoIconId;
};

// The default width of a text input and the least it is made.
inline constexpr float kTextInputWidth = 260.0f;
inline constexpr float kTextInputMinWidth = 64.0f;

// Sizes the field, runs its content in a child region of that size and returns the input's response.
toolkit::Response show_text_input(toolkit::Ui& region, const TextInputOptions& options);

// The field's content in a region of the field's size: text area, input, eye, frame and message line.
toolkit::Response text_input_content(toolkit::Ui& region, const TextInputOptions& options, float width, float height,
                                     float text_size, uint8_t corner_radius, const KitTheme& theme,
                                     toolkit::WidgetId field_id);

// The space the text takes inside the field: between the left inset (icon or side inset, plus the
// prefix's width and 3) and the right reserve (eye, check mark and suffix), never narrower than 24.
struct TextInputInsets {
    float left = 0.0f;
    float prefix = 0.0f;
    float right = 0.0f;
    float eye = 0.0f;
    float check = 0.0f;
};
TextInputInsets text_input_insets(const TextInputOptions& options, float prefix_width, float suffix_width);
toolkit::Rect text_input_text_rect(const toolkit::Rect& field, const TextInputInsets& insets);

// The eye button of a secret field; flips `revealed` and stores it when activated in an enabled region.
void reveal_secret_button(toolkit::Ui& region, const toolkit::Rect& field, toolkit::WidgetId field_id,
                          const KitTheme& theme, const std::string& show_label, const std::string& hide_label,
                          bool& revealed);

// The warning or error line under a field; nothing for other statuses or an empty message.
void show_field_message(toolkit::Ui& region, float width, const KitTheme& theme, const FieldStatus& status);

// The id the reveal flag of a field is kept under.
toolkit::WidgetId reveal_flag_id(toolkit::WidgetId field_id);

}  // namespace veltrane::ui_kit
