// libFuzzer target for the texts that come from outside into the language code: environment entries and the
// stored selection read as language tags, and number texts given a decimal comma. Any bytes give a code from
// 0 to 10 without failing, and a number text keeps its length with at most its first point changed.
//   build-fuzz/bin/fuzz_language_tag -max_total_time=300

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui_kit/i18n/language_code.h"
#include "ui_kit/i18n/number_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const veltrane::ui_kit::LanguageCode code = veltrane::ui_kit::parse_language_tag(text);
    if (code > veltrane::ui_kit::language::None) __builtin_trap();
    const std::string localised = veltrane::ui_kit::localise_decimal_separator(veltrane::ui_kit::language::German, text);
    if (localised.size() != text.size()) __builtin_trap();
    const size_t point = text.find('.');
    for (size_t i = 0; i < text.size(); ++i) {
        if (localised[i] != text[i] && !(i == point && localised[i] == ',')) __builtin_trap();
    }
    return 0;
}
