/*
 * Turns a failure text of the update library into the active language by looking it up in a
 * constant table, whose rows refer to named constants rather than repeating their wording.
 * localised_failure_text walks the rows in order: a fixed sentence has to match in full, while a
 * lead has to match at the start, and what follows it is carried over as the detail. A text that
 * matches no row comes back unchanged.
 */
#include "update/ui/update_failure_text.h"

#include "platform/files/read_regular_file.h"
#include "ui_kit/i18n/catalog_template.h"
#include "update/files/cache_dir.h"
#include "update/files/tmp_file.h"
#include "update/prefs/prefs_store.h"
#include "update/release/check_for_update.h"
#include "update/release/check_result.h"
#include "update/release/download_update.h"
#include "update/release/launch_installer.h"
#include "update/release/path_opener.h"
#include "update/release/update_client.h"
#include "update/ui/update_texts.h"

namespace veltrane::update {
namespace {

// How the library's text is built from the row's English text.
enum class Form : uint8_t {
    Whole,      // the text is the English sentence
    Beginning,  // a path or the system's text follows
    Sentence,   // a number follows, then the English sentence's full stop
};

// The english text is what a failure is compared with, key names the catalogue entry that replaces
// it, and form decides both how they are compared and what happens to the rest.
struct FailureRow {
    std::string_view english;
    std::string_view key;
    Form form;
};

// The first matching row wins, so a lead that is itself the start of a longer lead has to stand
// after it.
constexpr FailureRow kFailureRows[] = {
    {kInconsistentReleaseText, "failure.inconsistent_release", Form::Whole},
    {kReplyTooLargeText, "failure.reply_too_large", Form::Whole},
    {kNoDataText, "failure.no_data", Form::Whole},
    {kTooSlowText, "failure.too_slow", Form::Whole},
    {kClientSetupText, "failure.client_setup", Form::Whole},
    {kHttpStatusLead, "failure.http_status", Form::Sentence},
    {kDownloadBusyText, "failure.busy", Form::Whole},
    {kUnexpectedResponseText, "failure.unexpected_response", Form::Whole},
    {kLargerThanRecordText, "failure.larger_than_record", Form::Whole},
    {kDigestMismatchText, "failure.digest_mismatch", Form::Whole},
    {kInstallerFailedVerificationText, "failure.installer_verification", Form::Whole},
    {kNoCacheDirText, "failure.no_cache_dir", Form::Whole},
    {kNoConfigDirText, "failure.no_config_dir", Form::Whole},
    {kInvalidSettingsDirText, "failure.invalid_settings_dir", Form::Whole},
    {kPrefsTooLargeLead, "failure.prefs_too_large", Form::Beginning},
    {kNotRegularFileLead, "failure.not_regular_file", Form::Beginning},
    {kPersistFailedLead, "failure.persist", Form::Beginning},
    {kNotFoundLead, "failure.not_found", Form::Beginning},
    {kNotAFileLead, "failure.not_a_file", Form::Beginning},
    {kUnresolvedLead, "failure.unresolved", Form::Beginning},
    {kOpenFailedLead, "failure.open_failed", Form::Beginning},
    {kRevealFailedLead, "failure.reveal_failed", Form::Beginning},
    {kOpenerExitedText, "failure.opener_exited", Form::Whole},
};

}  // namespace

std::string localised_failure_text(std::string_view text, ui_kit::LanguageCode code) {
    // A code beyond the supported languages is handled like English, before a catalogue is asked
    // for.
    if (code == ui_kit::language::English || code >= ui_kit::SUPPORTED_LANGUAGES.size()) return std::string(text);
    const ui_kit::TextCatalog catalog = update_catalog(code);
    for (const FailureRow& row : kFailureRows) {
        if (row.form == Form::Whole && text == row.english) return std::string(ui_kit::translate_text(catalog, row.key));
        if (row.form != Form::Whole && text.starts_with(row.english)) {
            std::string_view detail = text.substr(row.english.size());
            // A remainder of "404." becomes "404", since the joined form carries no full stop
            // after the number. A path that ends in a dot keeps it, because its row is a
            // Beginning.
            if (row.form == Form::Sentence && detail.ends_with('.')) detail.remove_suffix(1);
            // The language's own colon and spacing: "Titre : détail", "タイトル：詳細".
            const ui_kit::CatalogArg parts[] = {{"title", ui_kit::translate_text(catalog, row.key)}, {"detail", detail}};
            return ui_kit::format_catalog_text(ui_kit::translate_text(catalog, "failure.join"), parts);
        }
    }
    return std::string(text);
}

}  // namespace veltrane::update
