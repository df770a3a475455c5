#pragma once
// The update window's status part: per status a framed box with a bar or rows, or a callout. Drawing never
// changes the shared state; the `Ready` row's button appends `RevealInstaller`. UI thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "update/ui/dialog_action.h"
#include "update/ui/update_texts.h"
#include "update/ui/updater_state.h"

namespace veltrane::update {

// "v" and the version: "v0.1.1".
std::string version_tag(std::string_view version);
// Decimal megabytes with one decimal, in the language's decimal mark and unit: 2,500,000 bytes are "2.5 MB" in
// English, "2,5 MB" in German, "2,5 Mo" in French, "2,5 МБ" in Russian.
std::string megabytes_text(std::uint64_t bytes, ui_kit::LanguageCode language = ui_kit::language::English);
// "2.5 / 10.0 MB", in the language as above.
std::string download_progress_text(std::uint64_t received, std::uint64_t total,
                                   ui_kit::LanguageCode language = ui_kit::language::English);
// received / total, at most 1; 0 when total is 0.
float download_fraction(std::uint64_t received, std::uint64_t total);

// Nothing for `Idle`.
void draw_update_status(toolkit::Ui& region, const UpdateStatus& status, std::string_view running_version,
                        const UpdateTexts& texts, UpdateDialogEvents& actions);

}  // namespace veltrane::update
