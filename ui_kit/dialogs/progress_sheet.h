#pragma once
// The sheet that shows a running job: a tile with a turning arc, the title, an optional subtitle and
// percentage, the status line, a determinate or indeterminate bar, the elapsed time, the job's steps and,
// when the job can be cancelled, a cancel button. The caller presents it every frame while the job runs
// and stops when it ends: the sheet never closes itself. It answers one thing: whether the user asked to
// cancel. Memory under the sheet's id: the smoothed percentage ("pct") and a decision taken in a
// discarded pass ("dk-prog-cancel"). UI thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/context.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

enum class StepState : uint8_t { Pending = 0, Active = 1, Done = 2, Failed = 3 };

struct ProgressStep {
    std::string_view label;
    StepState state = StepState::Pending;
};

// Built by the caller each frame; the texts and steps are borrowed.
struct ProgressSheet {
    std::optional<float> fraction;  // 0..1, determinate when present; not finite shows as 0
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-progress");
    std::string_view title;
    std::string_view status;  // blank: "Working…"
    std::span<const ProgressStep> steps;
    std::optional<std::string_view> subtitle;
    std::optional<std::string_view> note;          // at the right end of the elapsed row
    std::optional<std::string_view> cancel_label;  // none: "Cancel"
    float elapsed = 0.0f;                          // seconds
    float width = 520.0f;                          // at least 240; 520 when not finite
    bool cancellable = false;
    bool cancelling = false;  // a cancellation is under way: no cancel button, Escape or close
    IconId icon = IconId::Info;
};

inline constexpr uint8_t kProgressRunning = 0;
inline constexpr uint8_t kProgressCancelRequested = 1;

// Shows the sheet for this frame; returns 1 in the frame the user asked to cancel (the cancel button,
// Escape or the corner close, only while cancellable and not cancelling), else 0.
uint8_t present_progress_sheet(toolkit::Context& ctx, const ProgressSheet& sheet);

}  // namespace veltrane::ui_kit
