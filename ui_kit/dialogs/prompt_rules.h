#pragma once
// What the prompt sheet asks of its text: when it may be confirmed and which message stands under the
// field, and the filling of "{name}" placeholders in dialog texts. Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/widget_id.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// A prompt for one line of text, built by the caller every frame; the texts are borrowed.
struct PromptSheet {
    std::optional<uint32_t> max_chars;  // in characters (Unicode scalar values)
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-prompt");  // base of the sheet's memory keys
    std::string_view title;
    std::string_view placeholder;
    std::optional<std::string_view> subtitle;
    std::optional<std::string_view> field_label;    // none: the title names the field
    std::optional<std::string_view> confirm_label;  // none: "Confirm"
    std::optional<std::string_view> cancel_label;   // none: "Cancel"
    std::optional<std::string_view> error;          // the caller's; empty counts as none
    float width = 520.0f;                           // at least 240; not finite: 520
    bool allow_empty = false;
    IconId header_icon = IconId::Home;
};

// The number of characters of a UTF-8 text: its bytes that are not continuation bytes.
size_t character_count(std::string_view text);

// The text without white space (Unicode White_Space) at either end.
std::string_view trim_white_space(std::string_view text);

// Whether the text may be confirmed: no caller error, not over the maximum, and not blank unless blank
// texts are allowed.
bool prompt_input_valid(const PromptSheet& sheet, std::string_view text);

// The message under the field: the caller's error; else "Maximum length is {max} characters." when over
// the maximum; else, once the field was touched, "Please enter a name." for a blank text that is not
// allowed; else none.
std::optional<std::string> prompt_field_message(const PromptSheet& sheet, std::string_view text, bool touched,
                                                const DialogTexts& texts);

// The text with every "{name}" replaced by the value, left to right; a value holding a placeholder is
// inserted as it is.
std::string fill_placeholder(std::string_view text, std::string_view name, std::string_view value);

}  // namespace veltrane::ui_kit
