/*
 * Builds one record of texts per supported language on first use and hands out references to them.
 * The records last until the program ends, so callers may keep the reference, and later calls
 * build nothing.
 */
#include "update/ui/update_texts.h"

#include "ui_kit/i18n/fixed_text_records.h"
#include "ui_kit/i18n/language_choice.h"
#include "update/ui/update_text_tables.h"

namespace veltrane::update {

using ui_kit::SUPPORTED_LANGUAGES;

const UpdateTexts& update_texts_for(ui_kit::LanguageCode code) {
    static const auto all = [] {
        const auto texts = ui_kit::fixed_text_records<kUpdateTextCount>(update_base_rows(), update_language_tables());
        std::array<UpdateTexts, SUPPORTED_LANGUAGES.size()> records;
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].entries = texts[i];
            records[i].language = static_cast<ui_kit::LanguageCode>(i);
        }
        return records;
    }();
    // Example: the code one past the last language gives the English record instead of reading
    // outside the array.
    return all[code < SUPPORTED_LANGUAGES.size() ? code : ui_kit::language::English];
}

const UpdateTexts& update_dialog_texts(toolkit::Context& ctx) { return update_texts_for(ui_kit::active_language(ctx)); }

ui_kit::TextCatalog update_catalog(ui_kit::LanguageCode code) {
    return {update_base_rows(), update_language_tables(), code};
}

}  // namespace veltrane::update
