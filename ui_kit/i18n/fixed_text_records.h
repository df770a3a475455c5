#pragma once
// A catalogue of fixed texts as one array per supported language: entry i of every language is row i of its
// table (the generator keeps every table in the base's order); a language without a table reads English.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ui_kit/i18n/language_code.h"
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

template <size_t N>
using FixedTextRecords = std::array<std::array<std::string_view, N>, SUPPORTED_LANGUAGES.size()>;

template <size_t N>
FixedTextRecords<N> fixed_text_records(std::span<const CatalogRow> base, std::span<const CatalogTable> tables) {
    const auto record_of = [](std::span<const CatalogRow> rows) {
        std::array<std::string_view, N> texts{};
        for (size_t i = 0; i < N && i < rows.size(); ++i) texts[i] = rows[i].text;
        return texts;
    };
    FixedTextRecords<N> records;
    for (auto& record : records) record = record_of(base);
    for (const CatalogTable& table : tables) {
        if (table.code < SUPPORTED_LANGUAGES.size()) records[table.code] = record_of(table.rows);
    }
    return records;
}

}  // namespace veltrane::ui_kit
