#pragma once
// The application catalogue: every text the studio shows, keyed by its English text ("Low cut", "Original"),
// in English and a translation for each other language. The rows are compiled from app/text/app_texts/
// at build time; every translation has every key of the English base, in its order. Views add their rows
// there, in every language's file.

#include <string>
#include <string_view>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane {

using ui_kit::LanguageCode;

// The application catalogue with `code` active. Cheap: build it on the stack to look up several keys.
ui_kit::TextCatalog app_catalog(LanguageCode code);

// The text of the key in the language: the translation, else the English text, else the key itself. Never
// fails, allocates nothing; the result lives as long as the key (pass a literal or a catalogue text).
std::string_view translate_app_text(LanguageCode code, std::string_view key);

// The same text as a string of its own, for widgets that keep their label.
inline std::string app_text(LanguageCode code, std::string_view key) { return std::string(translate_app_text(code, key)); }

}  // namespace veltrane
