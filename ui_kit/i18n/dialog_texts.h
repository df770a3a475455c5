#pragma once
// The kit's fixed dialog texts: 69 entries per language, in the same order in every language, compiled
// from ui_kit/i18n/dialog_texts/ at build time. Placeholders in braces ({product}, {target}, {query},
// {max}, {token}) are filled by the dialog that shows the entry. Entries 8, 39 and 64 read "Clear" in
// English but are separate, so their translations may differ. Constant data; any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/context.h"
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

enum class DialogText : uint8_t {
    Close, Cancel, Confirm, Save, Discard, Copy, Copied, Retry, Clear, SearchPlaceholder,
    NoMatchingResults, OpenFolder, RevealLogs, DontAskAgain, AboutTitle, Version, Build, Platform, ReleaseChannel,
    CopyInfo, Notices, Shortcuts, Website, PrivacyPolicy, LegalNotice, SaveBeforeClosing, SaveBeforeOpening,
    SaveBeforeNew, SaveBeforeSwitching, EditsWillBeLost, WorkspaceHasUnsavedEdits, SaveAndClose, SaveAndContinue,
    SaveAs, DiscardChanges, KeepEditing, SavingChanges, Unsaved, Recent, ClearRecent, TrySample, StartBlank,
    ShowOnLaunch, DropFilesHint, ShortcutsTitle, ShortcutsSubtitle, FilterShortcuts, NoShortcutsMatch, Elapsed,
    Cancelling, Working, NoticesTitle, NoticesSubtitle, FilterNotices, CopyNotices, PleaseEnterName, MaximumLength,
    DeletePermanently, Delete, ReplaceExisting, Replace, ResetToDefaults, Reset, ClearCurrentContent, ClearContent,
    TypeToConfirm, SomethingWentWrong, TechnicalDetails, CopyDiagnostics,
};

inline constexpr size_t kDialogTextCount = 69;

struct DialogTexts {
    std::array<std::string_view, kDialogTextCount> entries;
    LanguageCode language = language::English;  // whose texts these are (for their plural forms)

    std::string_view operator[](DialogText text) const { return entries[static_cast<size_t>(text)]; }
};

// The record of a language; English for a code without a translation (none and beyond).
const DialogTexts& dialog_texts_for(LanguageCode code);

// The record of the context's active language.
const DialogTexts& dialog_texts(toolkit::Context& ctx);

// The texts as a catalogue (English base and nine translations), for checks over all languages.
TextCatalog dialog_catalog(LanguageCode code);

}  // namespace veltrane::ui_kit
