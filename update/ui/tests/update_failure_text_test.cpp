/*
 * Checks how the library's English failure texts become sentences in the user's language. A text
 * is either a fixed sentence, which is matched whole, or a known lead followed by a detail such as
 * a path, a status or a system message; then only the lead is translated and the detail is kept.
 * Text that matches neither passes through unchanged. Inputs are built from the library's own
 * constants, so a reworded English text still reaches the translation, while the expected
 * translations are written out in full.
 */
#include "update/ui/update_failure_text.h"

#include <gtest/gtest.h>

#include <string>

#include "update/files/cache_dir.h"
#include "update/files/tmp_file.h"
#include "update/prefs/prefs_store.h"
#include "update/release/check_for_update.h"
#include "update/release/download_update.h"
#include "update/release/launch_installer.h"
#include "update/release/path_opener.h"
#include "update/release/update_client.h"

namespace veltrane::update {
namespace {

using ui_kit::language::English;
using ui_kit::language::German;

// The library's own failure texts, as the dialog receives them.
std::string http_status_503() { return std::string(kHttpStatusLead) + "503."; }
std::string missing_installer() { return std::string(kNotFoundLead) + "/tmp/veltrane-0.2.0.run"; }
// The detail holds a path, a colon and a system message. Only the lead may be split off, so the
// second colon has to come through as it is.
std::string reveal_failed() {
    return std::string(kRevealFailedLead) + "/tmp/veltrane-0.2.0.run: No such file or directory";
}

// Each row is tried three times: German gives the translation, while English and None both have to
// return the input byte for byte.
TEST(UpdateFailureText, GermanShowsGermanSentencesAndKeepsPathsAndSystemTexts) {
    struct Case {
        std::string english;
        std::string german;
    };
    // The HTTP row shows the split: the input is the lead followed by "503.", and the German text
    // ends in "503", with the full stop dropped. Paths and system messages keep each character.
    const Case cases[] = {
        {std::string(kInconsistentReleaseText),
         "Der Update-Dienst hat widersprüchliche Versionsinformationen geliefert."},
        {std::string(kDigestMismatchText),
         "Das Update stimmt nicht mit der veröffentlichten SHA-256-Prüfsumme überein."},
        {http_status_503(), "Der Server antwortete mit HTTP-Status: 503"},
        {missing_installer(), "Die geladene Datei existiert nicht: /tmp/veltrane-0.2.0.run"},
        {reveal_failed(),
         "Die geladene Datei konnte nicht angezeigt werden: /tmp/veltrane-0.2.0.run: No such file or directory"},
        {std::string(kPersistFailedLead) + "Disk quota exceeded",
         "Temporäre Datei konnte nicht übernommen werden: Disk quota exceeded"},
        {std::string(kPrefsTooLargeLead) + "/home/u/.config/ostrel-software/veltrane/updates.json",
         "Die Datei mit den Update-Einstellungen ist zu groß: /home/u/.config/ostrel-software/veltrane/updates.json"},
        // The system's or the HTTP client's own words pass unchanged; a fixed sentence only matches whole.
        {"Connection refused", "Connection refused"},
        {std::string(kNoDataText) + " (again)", std::string(kNoDataText) + " (again)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localised_failure_text(c.english, German), c.german) << c.english;
        EXPECT_EQ(localised_failure_text(c.english, English), c.english) << "English keeps the library's bytes";
        EXPECT_EQ(localised_failure_text(c.english, ui_kit::language::None), c.english);
    }
}

TEST(UpdateFailureText, ATitleAndItsDetailJoinWithTheLanguagesOwnColon) {
    struct Case {
        ui_kit::LanguageCode language;
        std::string http;
        std::string path;
    };
    // The colon belongs to the language and not to the calling code: French puts a no-break space
    // before it, Japanese and Traditional Chinese use the full-width form with no space after it,
    // and Russian writes a plain colon and a space. The HTTP and path rows take the same route, so
    // both have to show it.
    const Case cases[] = {
        {ui_kit::language::French, "Le serveur a répondu avec le statut HTTP\u00A0: 503",
         "Le fichier téléchargé n\u2019existe pas\u00A0: /tmp/veltrane-0.2.0.run"},
        {ui_kit::language::Japanese, "サーバーが次の HTTP ステータスで応答しました：503",
         "ダウンロードしたファイルが存在しません：/tmp/veltrane-0.2.0.run"},
        {ui_kit::language::TraditionalChinese, "伺服器回應 HTTP 狀態：503", "下載的檔案不存在：/tmp/veltrane-0.2.0.run"},
        {ui_kit::language::Russian, "Сервер ответил с кодом HTTP: 503", "Загруженный файл не существует: /tmp/veltrane-0.2.0.run"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localised_failure_text(http_status_503(), c.language), c.http) << int(c.language);
        EXPECT_EQ(localised_failure_text(missing_installer(), c.language), c.path) << int(c.language);
    }
}

TEST(UpdateFailureText, EveryLanguageTranslatesEveryFixedText) {
    // Leads get a made-up detail, because in use they are followed by one. A new failure text has
    // to be added here by hand; the loop cannot find it by itself.
    const std::string fixed[] = {
        std::string(kInconsistentReleaseText), std::string(kReplyTooLargeText), std::string(kNoDataText),
        std::string(kClientSetupText), http_status_503(), std::string(kDownloadBusyText),
        std::string(kUnexpectedResponseText), std::string(kLargerThanRecordText), std::string(kDigestMismatchText),
        std::string(kInstallerFailedVerificationText), std::string(kNoCacheDirText), std::string(kNoConfigDirText),
        std::string(kInvalidSettingsDirText), std::string(kPrefsTooLargeLead) + "/tmp/updates.json",
        std::string(kPersistFailedLead) + "x", missing_installer(),
        std::string(kNotAFileLead) + "/tmp", std::string(kUnresolvedLead) + "/tmp/x: Permission denied",
        std::string(kOpenFailedLead) + "/tmp/x: Permission denied", reveal_failed(), std::string(kOpenerExitedText),
    };
    // Starts at 1 to leave out English, whose result equals the input and would fail the first
    // check. Languages added to SUPPORTED_LANGUAGES are covered without a change here.
    for (ui_kit::LanguageCode code = 1; code < ui_kit::SUPPORTED_LANGUAGES.size(); ++code) {
        for (const std::string& english : fixed) {
            // Two different gaps are caught: a text that is not recognised comes back in English,
            // and a recognised one without a translation comes back as its key, which starts with
            // "failure.".
            const std::string shown = localised_failure_text(english, code);
            EXPECT_NE(shown, english) << int(code) << ": " << english;
            EXPECT_FALSE(shown.starts_with("failure.")) << int(code) << ": a key without a row, " << shown;
        }
    }
}

}  // namespace
}  // namespace veltrane::update
