/*
 * Builds a catalogue from the generated rows and the given code on each call, keeping no language
 * state, and sends both key lookups and the about title through it.
 */
#include "ui_kit/i18n/kit_catalog.h"

#include "base/version.h"
#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/kit_catalog_tables.h"

namespace veltrane::ui_kit {

TextCatalog kit_catalog(LanguageCode code) { return {kit_base_rows(), kit_language_tables(), code}; }

std::string_view translate_kit_key(LanguageCode code, std::string_view key) {
    return translate_text(kit_catalog(code), key);
}

std::string about_title_text(LanguageCode code) {
    const CatalogArg product[] = {{"product", kProductName}};
    return format_catalog_text(translate_kit_key(code, "about.title"), product);
}

}  // namespace veltrane::ui_kit
