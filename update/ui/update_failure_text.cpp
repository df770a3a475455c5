#include "update/ui/update_failure_text.h"

#include "platform/files/read_regular_file.h"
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

struct FailureRow {
    std::string_view english;
    std::string_view key;
    bool beginning;  // a path or the system's text follows
};

constexpr FailureRow kFailureRows[] = {
    {kInconsistentReleaseText, "failure.inconsistent_release", false},
    {kReplyTooLargeText, "failure.reply_too_large", false},
    {kNoDataText, "failure.no_data", false},
    {kTooSlowText, "failure.too_slow", false},
    {kClientSetupText, "failure.client_setup", false},
    {kHttpStatusLead, "failure.http_status", true},
    {kDownloadBusyText, "failure.busy", false},
    {kUnexpectedResponseText, "failure.unexpected_response", false},
    {kLargerThanRecordText, "failure.larger_than_record", false},
    {kDigestMismatchText, "failure.digest_mismatch", false},
    {kInstallerFailedVerificationText, "failure.installer_verification", false},
    {kNoCacheDirText, "failure.no_cache_dir", false},
    {kNoConfigDirText, "failure.no_config_dir", false},
    {kInvalidSettingsDirText, "failure.invalid_settings_dir", false},
    {kPrefsTooLargeLead, "failure.prefs_too_large", true},
    {kNotRegularFileLead, "failure.not_regular_file", true},
    {kPersistFailedLead, "failure.persist", true},
    {kNotFoundLead, "failure.not_found", true},
    {kNotAFileLead, "failure.not_a_file", true},
    {kUnresolvedLead, "failure.unresolved", true},
    {kOpenFailedLead, "failure.open_failed", true},
    {kRevealFailedLead, "failure.reveal_failed", true},
    {kOpenerExitedText, "failure.opener_exited", false},
};

}  // namespace

std::string localised_failure_text(std::string_view text, ui_kit::LanguageCode code) {
    if (code == ui_kit::language::English || code >= ui_kit::SUPPORTED_LANGUAGES.size()) return std::string(text);
    const ui_kit::TextCatalog catalog = update_catalog(code);
    for (const FailureRow& row : kFailureRows) {
        if (!row.beginning && text == row.english) return std::string(ui_kit::translate_text(catalog, row.key));
        if (row.beginning && text.starts_with(row.english)) {
            std::string shown(ui_kit::translate_text(catalog, row.key));
            return shown.append(": ").append(text.substr(row.english.size()));
        }
    }
    return std::string(text);
}

}  // namespace veltrane::update
