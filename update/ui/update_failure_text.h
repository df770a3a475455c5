#pragma once
// The update library reports failures as its own English texts (fixed sentences, or fixed beginnings followed
// by a path or the system's text). The dialog shows them in the active language: a fixed sentence becomes its
// catalogue text, a fixed beginning its catalogue text joined to the rest by the language's colon and spacing
// ("failure.join": ": " in most languages, " : " in French, "：" in Chinese and Japanese), without the full stop
// the library ends an HTTP status sentence with; anything else (the system's, the HTTP client's or the
// runtime's text) is shown as it came. Constant data; any thread.
#include <string>
#include <string_view>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::update {

// English (and none) keep the library's text byte for byte.
std::string localised_failure_text(std::string_view text, ui_kit::LanguageCode code);

}  // namespace veltrane::update
