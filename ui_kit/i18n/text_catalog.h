#pragma once
// Text catalogues: every text a person reads is looked up by key in the active language, falling back to the
// English base and then to the key itself. Lookups are linear byte comparisons over static rows, allocate
// nothing and never fail.
//
// A lookup's result is the catalogue's static text, or the caller's key when no row has it: it lives as long
// as the key it was given. Pass keys as string literals.

#include <optional>
#include <span>
#include <string_view>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

// One key and the text shown for it; both static data.
struct CatalogRow {
    std::string_view key;
    std::string_view text;
};

// The rows of one translation, and the language (any but English) they serve. English has no table: it is the base.
struct CatalogTable {
    LanguageCode code = language::None;
    std::span<const CatalogRow> rows;
};

// A catalogue as a caller sees it: the English base, the translations and the active language. A small
// value, built on the spot and passed by reference; the rows belong to static data.
struct TextCatalog {
    std::span<const CatalogRow> base;
    std::span<const CatalogTable> tables;
    LanguageCode active = language::English;
};

// The text of the first row whose key equals `key` byte for byte; none when no row has it.
std::optional<std::string_view> find_catalog_entry(std::span<const CatalogRow> rows, std::string_view key);

// The active language's text for the key, else the English text, else the key itself. The active language's
// table is the first one with its code; English, none or a code without a table go to the base.
std::string_view translate_text(const TextCatalog& catalog, std::string_view key);

}  // namespace veltrane::ui_kit
