#pragma once
// The studio's deferred requests. The views never change the application while they draw: each request
// becomes one `UiAction` appended to the frame's action list, and the controller carries the list out after
// the frame. Two actions are equal when their kinds and payloads are. UI thread.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "app/state/dialog_kind.h"
#include "engine/api/audition_command.h"
#include "engine/devices/route.h"
#include "engine/tracks/passage.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// A preset library entry's key; its first 16 bytes are the entry's UUID.
using LibraryKey = std::array<uint8_t, 32>;

namespace ui_action {

// A request without payload.
#define VELTRANE_EMPTY_ACTION(Name)                   \
    struct Name {                                     \
        bool operator==(const Name&) const = default; \
    };

VELTRANE_EMPTY_ACTION(OpenExport)
VELTRANE_EMPTY_ACTION(ToggleMixAssist)
struct SelectProposal {
    uint8_t index = 0;
    bool operator==(const SelectProposal&) const = default;
};
// Mode and operation: 0 save new, 1 rename, 2 overwrite, 3 delete.
struct OpenPresetSheet {
    uint8_t mode = 0;
    LibraryKey key{};
    uint8_t extra = 0;
    bool operator==(const OpenPresetSheet&) const = default;
};
struct CommitPresetSheet {
    uint8_t operation = 0;
    LibraryKey key{};
    bool operator==(const CommitPresetSheet&) const = default;
};
struct ApplyLibraryPreset {
    LibraryKey key{};
    bool operator==(const ApplyLibraryPreset&) const = default;
};
VELTRANE_EMPTY_ACTION(ReloadLibrary)
// An edit of the program or of the proposal on show.
struct Audition {
    AuditionCommand command;
    bool operator==(const Audition&) const = default;
};
struct OpenDialog {
    DialogKind dialog = DialogKind::ExportWav16;
    bool operator==(const OpenDialog&) const = default;
};
VELTRANE_EMPTY_ACTION(PlayPause)
VELTRANE_EMPTY_ACTION(Stop)
VELTRANE_EMPTY_ACTION(TryDemo)
struct Seek {
    float position = 0.0f;  // fraction 0..1 of the track
    bool operator==(const Seek&) const = default;
};
struct SetSelection {
    std::optional<Passage> passage;
    bool operator==(const SetSelection&) const = default;
};
VELTRANE_EMPTY_ACTION(ToggleRepeat)
// Compare bit 0: loudness-matched compare. Listen mode: 0 stereo, 1 mono, 2 sides, 3 delta.
struct SetMonitoring {
    uint8_t compare = 0;
    uint8_t listen_mode = 0;
    bool operator==(const SetMonitoring&) const = default;
};
VELTRANE_EMPTY_ACTION(MatchTone)
VELTRANE_EMPTY_ACTION(ResetMeters)
VELTRANE_EMPTY_ACTION(CancelJob)
VELTRANE_EMPTY_ACTION(Quit)
struct SetLanguage {
    ui_kit::LanguageCode language = 0;
    bool operator==(const SetLanguage&) const = default;
};
VELTRANE_EMPTY_ACTION(ToggleLiveInput)
VELTRANE_EMPTY_ACTION(RequestDevices)
struct SetRoute {
    Route route;
    bool operator==(const SetRoute&) const = default;
};
struct AdjustLevel {
    float target_lufs = 0.0f;
    bool operator==(const AdjustLevel&) const = default;
};
VELTRANE_EMPTY_ACTION(RemoveReference)
struct SaveProject {
    uint8_t save_as = 0;
    bool operator==(const SaveProject&) const = default;
};
struct ContinueSave {
    uint8_t keep_proposal = 0;
    bool operator==(const ContinueSave&) const = default;
};
struct OpenRecent {
    uint64_t index = 0;  // into the recent-project list
    bool operator==(const OpenRecent&) const = default;
};
VELTRANE_EMPTY_ACTION(ClearRecent)
VELTRANE_EMPTY_ACTION(DiscardAndContinue)
VELTRANE_EMPTY_ACTION(CancelPending)
struct CompareMyVersion {
    uint8_t on = 0;
    bool operator==(const CompareMyVersion&) const = default;
};
VELTRANE_EMPTY_ACTION(CloseMixAssist)
VELTRANE_EMPTY_ACTION(KeepProposal)

#undef VELTRANE_EMPTY_ACTION

}  // namespace ui_action

// In declaration order.
using UiAction = std::variant<
    ui_action::OpenExport, ui_action::ToggleMixAssist, ui_action::SelectProposal, ui_action::OpenPresetSheet,
    ui_action::CommitPresetSheet, ui_action::ApplyLibraryPreset, ui_action::ReloadLibrary, ui_action::Audition,
    ui_action::OpenDialog, ui_action::PlayPause, ui_action::Stop, ui_action::TryDemo, ui_action::Seek,
    ui_action::SetSelection, ui_action::ToggleRepeat, ui_action::SetMonitoring, ui_action::MatchTone,
    ui_action::ResetMeters, ui_action::CancelJob, ui_action::Quit, ui_action::SetLanguage, ui_action::ToggleLiveInput,
    ui_action::RequestDevices, ui_action::SetRoute, ui_action::AdjustLevel, ui_action::RemoveReference,
    ui_action::SaveProject, ui_action::ContinueSave, ui_action::OpenRecent, ui_action::ClearRecent,
    ui_action::DiscardAndContinue, ui_action::CancelPending, ui_action::CompareMyVersion, ui_action::CloseMixAssist,
    ui_action::KeepProposal>;
static_assert(std::variant_size_v<UiAction> == 35);

using UiActions = std::vector<UiAction>;

}  // namespace veltrane
