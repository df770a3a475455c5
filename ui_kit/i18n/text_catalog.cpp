/*
 * Resolves a key to text by linear search, trying the active language's rows, then the English
 * base, and handing the key back last.
 */
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

std::optional<std::string_view> find_catalog_entry(std::span<const CatalogRow> rows, std::string_view key) {
    for (const CatalogRow& row : rows) {
        if (row.key == key) return row.text;
    }
    return std::nullopt;
}

std::string_view translate_text(const TextCatalog& catalog, std::string_view key) {
    if (catalog.active != language::English) {
        for (const CatalogTable& table : catalog.tables) {
            if (table.code != catalog.active) continue;
            if (const auto text = find_catalog_entry(table.rows, key)) return *text;
            // A table with the right code ends the search even when it lacks the key.
            break;
        }
    }
    if (const auto text = find_catalog_entry(catalog.base, key)) return *text;
    return key;
}

}  // namespace veltrane::ui_kit
