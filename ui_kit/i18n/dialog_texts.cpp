/*
 * Serves the dialog texts by language, either as ready-made records indexed by language code or as
 * a catalogue over the same generated tables.
 */
#include "ui_kit/i18n/dialog_texts.h"

#include "ui_kit/i18n/dialog_text_tables.h"
#include "ui_kit/i18n/fixed_text_records.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

const DialogTexts& dialog_texts_for(LanguageCode code) {
    // Built once, on the first call; later calls return references into the same static array,
    // which stay valid until the program's static data is destroyed.
    static const auto all = [] {
        const auto texts = fixed_text_records<kDialogTextCount>(dialog_base_rows(), dialog_language_tables());
        std::array<DialogTexts, SUPPORTED_LANGUAGES.size()> records;
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].entries = texts[i];
            records[i].language = static_cast<LanguageCode>(i);
        }
        return records;
    }();
    // The range check comes before indexing, so an unknown code reads English.
    return all[code < SUPPORTED_LANGUAGES.size() ? code : language::English];
}

const DialogTexts& dialog_texts(toolkit::Context& ctx) { return dialog_texts_for(active_language(ctx)); }

TextCatalog dialog_catalog(LanguageCode code) { return {dialog_base_rows(), dialog_language_tables(), code}; }

}  // namespace veltrane::ui_kit
