/*
 * Joins the generated base rows and language tables into a light catalogue, built afresh for each
 * lookup.
 */
#include "app/text/app_catalog.h"

#include "app/text/app_catalog_tables.h"

namespace veltrane {

ui_kit::TextCatalog app_catalog(LanguageCode code) { return {app_base_rows(), app_language_tables(), code}; }

std::string_view translate_app_text(LanguageCode code, std::string_view key) {
    return ui_kit::translate_text(app_catalog(code), key);
}

}  // namespace veltrane
