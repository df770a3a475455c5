#pragma once
// The prompt sheet: asks for one line of text in a header sheet, checks it while the user types and
// reports the user's decision once. The caller presents it every frame while it is open, owns the text,
// and closes it on a decision other than 0. Memory under the sheet's id: whether the field was focused
// ("dk-prompt-focused"), whether it was touched ("dk-prompt-touched"), both removed with the decision,
// and a decision taken in a discarded pass ("dk-prompt-decision"). UI thread.

#include <cstdint>
#include <string>

#include "toolkit/context.h"
#include "ui_kit/dialogs/prompt_rules.h"

namespace veltrane::ui_kit {

inline constexpr uint8_t kPromptOpen = 0;
inline constexpr uint8_t kPromptConfirmed = 1;
inline constexpr uint8_t kPromptCancelled = 2;

// Shows the prompt for this frame and edits `text` in place; returns 0 while open, 1 when the text was
// confirmed (only a valid one is), 2 when cancelled by the button, Escape, the close button or a click
// beside the card.
uint8_t present_prompt_sheet(toolkit::Context& ctx, const PromptSheet& sheet, std::string& text);

}  // namespace veltrane::ui_kit
