#pragma once
// The one sheet every change to the preset library passes through: a name entry to save a new preset or
// rename one, and a confirmation to overwrite or delete one. It checks the name as the user types against
// the frame's library list and, once confirmed, queues `CommitPresetSheet`; it never writes the library.
// UI thread.
#include <optional>
#include <span>
#include <string_view>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"

namespace veltrane {

struct PageState;

inline constexpr float kPresetNameSheetWidth = 464.0f;
inline constexpr uint32_t kPresetNameMaxChars = 56;

// The error line for the name as typed: none for a blank name or a free one, "Name already in use" for a
// name another entry has in any letter case, "Choose a different name" for any other refusal. `mode` and
// `key` name the entry being renamed, which the check skips.
std::optional<std::string_view> preset_name_error(std::span<const LibraryEntry> library, std::string_view name,
                                                  uint8_t mode, const LibraryKey& key, ui_kit::LanguageCode language);

// Draws the sheet for one frame while the page's preset sheet mode is 0 to 3. Confirming queues
// `CommitPresetSheet` with the mode and key; cancelling closes the sheet and empties the name.
void show_preset_name_sheet(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
