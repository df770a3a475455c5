#include "update/ui/update_texts.h"

#include "ui_kit/i18n/language_choice.h"
#include "update/ui/update_text_tables.h"

namespace veltrane::update {
namespace {

using ui_kit::SUPPORTED_LANGUAGES;

// The generator guarantees every table holds the base's keys in the base's order.
UpdateTexts record_of(std::span<const ui_kit::CatalogRow> rows) {
    UpdateTexts texts;
    for (size_t i = 0; i < kUpdateTextCount && i < rows.size(); ++i) texts.entries[i] = rows[i].text;
    return texts;
}

struct AllRecords {
    std::array<UpdateTexts, SUPPORTED_LANGUAGES.size()> records;

    AllRecords() {
        records[ui_kit::language::English] = record_of(update_base_rows());
        for (const ui_kit::CatalogTable& table : update_language_tables()) {
            if (table.code < SUPPORTED_LANGUAGES.size()) records[table.code] = record_of(table.rows);
        }
    }
};

}  // namespace

const UpdateTexts& update_texts_for(ui_kit::LanguageCode code) {
    static const AllRecords all;
    return all.records[code < SUPPORTED_LANGUAGES.size() ? code : ui_kit::language::English];
}

const UpdateTexts& update_dialog_texts(toolkit::Context& ctx) { return update_texts_for(ui_kit::active_language(ctx)); }

ui_kit::TextCatalog update_catalog(ui_kit::LanguageCode code) {
    return {update_base_rows(), update_language_tables(), code};
}

}  // namespace veltrane::update
