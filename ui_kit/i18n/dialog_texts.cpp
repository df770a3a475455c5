#include "ui_kit/i18n/dialog_texts.h"

#include "ui_kit/i18n/dialog_text_tables.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {
namespace {

// The generator guarantees every table holds the base's keys in the base's order.
DialogTexts record_of(std::span<const CatalogRow> rows) {
    DialogTexts texts;
    for (size_t i = 0; i < kDialogTextCount && i < rows.size(); ++i) texts.entries[i] = rows[i].text;
    return texts;
}

struct AllRecords {
    std::array<DialogTexts, SUPPORTED_LANGUAGES.size()> records;

    AllRecords() {
        records[language::English] = record_of(dialog_base_rows());
        for (const CatalogTable& table : dialog_language_tables()) {
            if (table.code < SUPPORTED_LANGUAGES.size()) records[table.code] = record_of(table.rows);
        }
    }
};

}  // namespace

const DialogTexts& dialog_texts_for(LanguageCode code) {
    static const AllRecords all;
    return all.records[code < SUPPORTED_LANGUAGES.size() ? code : language::English];
}

const DialogTexts& dialog_texts(toolkit::Context& ctx) { return dialog_texts_for(active_language(ctx)); }

TextCatalog dialog_catalog(LanguageCode code) { return {dialog_base_rows(), dialog_language_tables(), code}; }

}  // namespace veltrane::ui_kit
