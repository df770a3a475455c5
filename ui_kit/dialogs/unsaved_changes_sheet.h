#pragma once
// The sheet that asks what to do with unsaved edits before an action that would lose them: save, discard
// or keep editing. Presented by the caller every frame while open; a decision taken in a discarded pass is
// kept under (id, "decision") for the next kept one. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// What the sheet asks before: closing the program, opening another file, starting a new document,
// switching to another one, or the caller's own title.
enum class UnsavedQuestion : uint8_t { Closing = 0, Opening = 1, NewDocument = 2, Switching = 3, Custom = 4 };

// Built by the caller each frame; the texts are borrowed.
struct UnsavedChangesSheet {
    UnsavedQuestion kind = UnsavedQuestion::Closing;
    std::string_view name;                          // fills "{product}" and "{target}"
    std::optional<std::string_view> custom_title;
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-unsaved");
    std::optional<std::string_view> document;   // framed under the question: the chip's badge, or a badge alone
    std::optional<std::string_view> file_name;  // the chip's name
    std::optional<std::string_view> save_label;     // none: by kind, or "Save As…"
    std::optional<std::string_view> discard_label;  // none: "Discard Changes"
    std::optional<std::string_view> keep_label;     // none: "Keep Editing"
    bool can_save = false;
    bool save_as = false;
    bool saving = false;  // a save is running: nothing closes the sheet
};

// The question, with the name filled in.
std::string unsaved_changes_question(const UnsavedChangesSheet& sheet, const DialogTexts& texts);

inline constexpr uint8_t kUnsavedOpen = 0;
inline constexpr uint8_t kUnsavedSave = 1;
inline constexpr uint8_t kUnsavedDiscard = 2;
inline constexpr uint8_t kUnsavedKeepEditing = 3;

// Shows the sheet for this frame; returns 0 while open, else 1 save, 2 discard, 3 keep editing. With a
// direct save Ctrl+S and Enter save; without, Enter keeps editing; Escape, the close button and a click
// beside the card keep editing. While saving only a footer click decides.
uint8_t present_unsaved_changes_sheet(toolkit::Context& ctx, const UnsavedChangesSheet& sheet);

}  // namespace veltrane::ui_kit
