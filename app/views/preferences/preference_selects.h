#pragma once
// The controls of the Settings sheet's preference rows: the language select (it queues `SetLanguage`
// itself), the buffer-size select and the device select (used for the output and the input device), which
// only write the chosen value into the route the sheet edits. UI thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

inline constexpr float kPreferenceSelectWidth = 248.0f;
inline constexpr float kPreferencePopupLimit = 340.0f;

// The kit select over `options` with `index` clamped to the last option (0 with none). The index is
// written back, and the response marked changed, only when the user chose a different option.
toolkit::Response show_select_clamped(toolkit::Ui& region, const ui_kit::SelectOptions& description, size_t& index,
                                      std::span<const ui_kit::SelectOption> options);

// Every language by its own name, in language code order.
std::vector<ui_kit::SelectOption> language_options();
// The buffer sizes the sheet offers, and their options ("256 samples").
inline constexpr uint32_t kBufferSizes[] = {64, 128, 256, 512, 1024, 2048};
std::vector<ui_kit::SelectOption> buffer_options(ui_kit::LanguageCode language);
// A buffer size with the language's plural of "samples": "64 samples", "64 сэмпла", "2048 сэмплов".
std::string buffer_size_label(ui_kit::LanguageCode language, uint32_t frames);
// "System default", the listed devices, and "Device unavailable · name" when `device` is set and unlisted.
std::vector<ui_kit::SelectOption> device_options(ui_kit::LanguageCode language, const std::optional<std::string>& device,
                                                 std::span<const std::string> names);

// "vlt.language": the active language (none shows English); a change pushes `SetLanguage`.
void language_select(ui_kit::LanguageCode language, UiActions& actions, toolkit::Ui& region);
// "vlt.buffer": a frame count outside the list shows 64; a change writes the chosen count into `frames`.
void buffer_select(toolkit::Ui& region, ui_kit::LanguageCode language, uint32_t& frames);
// "vlt.devices" under `row_id`: choosing "System default" clears `device`, a listed device sets it, the
// unavailable entry changes nothing. `names` is empty until a device list arrived.
void device_select(toolkit::Ui& region, toolkit::WidgetId row_id, ui_kit::LanguageCode language,
                   std::optional<std::string>& device, std::span<const std::string> names);

struct SettingsSheetRows;
// Makes these selects the controls of the Settings sheet's language, device and buffer rows.
void use_preference_selects(SettingsSheetRows& rows);

}  // namespace veltrane
