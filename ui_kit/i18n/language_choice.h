#pragma once
// The UI language of a toolkit context: chosen once when the UI is created (the user's stored choice, else
// the user's preferred UI languages, else English), kept under "lumbra.language.active" in context memory
// while the context lives, and changed when the user picks a language, which is also persisted under
// "lumbra.language.selection" as the language's tag. UI thread only.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/context.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

// The user's preferred UI languages as names, in preference order. The default reads the process
// environment (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG); tests pass their own.
using PreferredLanguagesSource = std::function<std::vector<std::string>()>;
std::vector<std::string> system_preferred_languages();

// The language every text of the context is shown in; none when none was resolved or the entry holds
// a value of another type. Readers treat none as English.
LanguageCode active_language(toolkit::Context& ctx);

// Chooses the context's language: the stored selection when it names a supported language, else the first
// supported preferred language, else English; and makes it active. Stores no selection. Once per context,
// before its first frame.
void resolve_ui_language(toolkit::Context& ctx, const PreferredLanguagesSource& preferred = system_preferred_languages);

// The user picked a (supported) language: stores it, makes it active and asks for a repaint.
void set_ui_language(toolkit::Context& ctx, LanguageCode code);

// Persists the tag of `code` (a supported code) as the selection and makes the code active.
void store_language_selection(toolkit::Context& ctx, LanguageCode code);

// The persisted selection's text; none when absent or when the saved value is not a text.
std::optional<std::string> read_language_selection(toolkit::Context& ctx);

// Makes `code` active for the context (context memory only, replacing the earlier value).
void set_active_language(toolkit::Context& ctx, LanguageCode code);

// The first preferred language whose code is one of `codes`; languages that parse to none are passed over.
// None when no preferred language qualifies.
LanguageCode first_supported_os_language(std::span<const LanguageCode> codes,
                                         const PreferredLanguagesSource& preferred = system_preferred_languages);

}  // namespace veltrane::ui_kit
