#pragma once
// The update window's fourteen texts in every language, compiled from update/ui/update_texts/ at build
// time. Constant data; any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui_kit/i18n/language_code.h"
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::toolkit {
class Context;
}

namespace veltrane::update {

enum class UpdateText : uint8_t {
    Title, Automatic, CheckForUpdates, Checking, UpToDate, NewVersion, DownloadUpdate, Downloading,
    ShowInstaller, InstallUpdate, PreparingInstallation, DoneCallout, DidNotComplete, CancelDownload,
};

inline constexpr size_t kUpdateTextCount = 14;

struct UpdateTexts {
    std::array<std::string_view, kUpdateTextCount> entries;
    ui_kit::LanguageCode language = ui_kit::language::English;  // whose texts these are

    std::string_view operator[](UpdateText text) const { return entries[static_cast<size_t>(text)]; }
};

// The record of a language; English for a code without a translation (none and beyond).
const UpdateTexts& update_texts_for(ui_kit::LanguageCode code);

// The record of the context's active language.
const UpdateTexts& update_dialog_texts(toolkit::Context& ctx);

// The texts as a catalogue, for checks over all languages.
ui_kit::TextCatalog update_catalog(ui_kit::LanguageCode code);

}  // namespace veltrane::update
