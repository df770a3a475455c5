#pragma once
// The kit catalogue: the texts of the kit's own widgets under short dotted keys ("window.close",
// "value.edit_hint"), in English and a translation for each other language. The rows are compiled from
// ui_kit/i18n/kit_texts/ at build time; every translation has every key of the English base, in its order.

#include <string>
#include <string_view>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

// The kit catalogue with `code` active. Cheap: widgets that look up several keys build it on the stack.
TextCatalog kit_catalog(LanguageCode code);

// The kit's text for the key in the language: the translation, else English, else the key itself. Never
// fails, allocates nothing; the result lives as long as the key (pass a literal).
std::string_view translate_kit_key(LanguageCode code, std::string_view key);

// "About Veltrane" in the language, from "about.title".
std::string about_title_text(LanguageCode code);

}  // namespace veltrane::ui_kit
