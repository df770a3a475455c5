/*
 * Runs the preset sheet from the mode, key and name held in the page state, one frame at a time.
 * The mode picks the form: a prompt that edits the name in place, or a confirmation that only
 * displays it. Both report an answer, and show_preset_name_sheet turns it into a queued action, a
 * reset of the page state, or nothing, in which case the sheet is drawn again next frame.
 */
#include "app/views/preferences/preset_name_sheet.h"

#include <algorithm>
#include <vector>

#include "app/state/page_state.h"
#include "app/text/app_catalog.h"
#include "engine/documents/preset_library.h"
#include "ui_kit/dialogs/confirm_sheet.h"
#include "ui_kit/dialogs/prompt_sheet.h"

namespace veltrane {
namespace {

constexpr ui_kit::IconId kPresetSaveIcon = ui_kit::IconId::Save;
constexpr ui_kit::IconId kRenameIcon = ui_kit::IconId::Pencil;

// Splits the key into the entry's identity: the first 16 bytes are the id and the rest the
// revision. A new preset has no entry of its own to skip, so it yields none.
std::optional<LibraryChange> renamed_entry(uint8_t mode, const LibraryKey& key) {
    if (mode == PendingPresetOperation::SaveNew) return std::nullopt;
    LibraryChange entry;
    std::copy(key.begin(), key.begin() + 16, entry.id.bytes.begin());
    std::copy(key.begin() + 16, key.end(), entry.revision.bytes.begin());
    return entry;
}

// Cuts the text after `limit` characters, so a character past the field's maximum cannot be typed.
void cap_characters(std::string& text, size_t limit) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the cut falls at
        // the start of a character and never inside one. With limit 2, "aéb" is four bytes; the
        // third character starts at byte 3, and resizing to 3 keeps "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == limit) {
            text.resize(i);
            return;
        }
    }
}

uint8_t present_name_entry(toolkit::Context& ctx, const StudioView& view, PageState& page, uint8_t mode,
                           const LibraryKey& key) {
    const bool saving = mode == PendingPresetOperation::SaveNew;
    ui_kit::PromptSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.preset.name");
    sheet.max_chars = kPresetNameMaxChars;
    sheet.width = kPresetNameSheetWidth;
    sheet.title = translate_app_text(view.language, saving ? "Save preset" : "Rename");
    sheet.placeholder = translate_app_text(view.language, "Preset name");
    sheet.confirm_label = translate_app_text(view.language, saving ? "Save" : "Rename");
    sheet.header_icon = saving ? kPresetSaveIcon : kRenameIcon;
    // Worked out before the sheet is drawn, so it judges the name as it stood before this frame's
    // typing.
    sheet.error = preset_name_error(view.library, page.preset_sheet_name, mode, key, view.language);
    const uint8_t answer = ui_kit::present_prompt_sheet(ctx, sheet, page.preset_sheet_name);
    // Runs before the answer is returned, so the name is within the limit even in the frame that
    // confirms it.
    cap_characters(page.preset_sheet_name, kPresetNameMaxChars);
    return answer;
}

uint8_t present_change_confirmation(toolkit::Context& ctx, const StudioView& view, const PageState& page, uint8_t mode) {
    const bool deleting = mode == PendingPresetOperation::Delete;
    ui_kit::ConfirmSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.preset.change");
    sheet.kind = deleting ? ui_kit::ConfirmKind::Delete : ui_kit::ConfirmKind::Replace;
    sheet.message = translate_app_text(view.language, deleting ? "Remove this preset from your library?"
                                                               : "Replace this preset with the current sound?");
    // The name is only displayed here, so it must already be in the page state when a replace or
    // delete sheet opens.
    sheet.detail = page.preset_sheet_name;
    return ui_kit::present_confirm_sheet(ctx, sheet);
}

}  // namespace

std::optional<std::string_view> preset_name_error(std::span<const LibraryEntry> library, std::string_view name,
                                                  uint8_t mode, const LibraryKey& key, ui_kit::LanguageCode language) {
    const std::string_view trimmed = ui_kit::trim_white_space(name);
    if (trimmed.empty()) return std::nullopt;
    // Copies the whole list, and does so in each frame in which the prompt holds a name that is
    // not blank.
    const std::vector<LibraryEntry> entries(library.begin(), library.end());
    const auto checked = check_preset_name(entries, trimmed, renamed_entry(mode, key));
    if (checked) return std::nullopt;
    // The error may be read only here, after the successful result has returned above.
    return translate_app_text(language,
                              checked.error() == EngineError::Duplicate ? "Name already in use" : "Choose a different name");
}

void show_preset_name_sheet(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions) {
    const uint8_t mode = page.preset_sheet_mode;
    // The order of the modes matters: None and anything above it draw nothing, and the modes up to
    // Rename take the prompt below.
    if (mode >= PendingPresetOperation::None) return;
    const LibraryKey key = page.preset_sheet_key;
    const uint8_t answer = mode <= PendingPresetOperation::Rename ? present_name_entry(ctx, view, page, mode, key)
                                                                   : present_change_confirmation(ctx, view, page, mode);
    if (answer == ui_kit::kPromptConfirmed) {
        // The action carries no name. The typed text and the mode stay in the page state, unlike
        // on cancel, which resets both.
        actions.push_back(ui_action::CommitPresetSheet{mode, key});
    } else if (answer == ui_kit::kPromptCancelled) {
        page.preset_sheet_mode = PendingPresetOperation::None;
        page.preset_sheet_name.clear();
    }
}

}  // namespace veltrane
