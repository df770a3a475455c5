#pragma once
// The error event sheet: reports a failure with its title, a one-line summary, an optional hint and an
// optional collapsible technical section of numbered lines, and offers to copy a diagnostics text, reveal
// the logs, retry or close. The caller presents it every frame while it is open and stops on a decision
// other than 0 (4 excepted: copying leaves it open). Memory under the sheet's id: a decision taken in a
// discarded pass ("dk-error-event"), the copy feedback ("copy-diag"), the section's open state. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/error_trace.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// Built by the caller each frame; the texts are borrowed.
struct ErrorEvent {
    std::optional<std::string_view> title;        // none: "Something went wrong"
    std::optional<std::string_view> hint;         // shown in an accent box under the title when not blank
    std::optional<std::string_view> details;      // the technical text; ignored when blank
    std::optional<std::string_view> retry_label;  // none: "Retry"
    std::string_view product;
    std::string_view version;
    std::string_view summary;
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-error");
    float width = 520.0f;  // at least 240; not finite: 520
    bool details_open = false;  // the technical section starts open
    bool offer_retry = false;
    bool offer_reveal_logs = false;
};

inline constexpr uint8_t kErrorOpen = 0;
inline constexpr uint8_t kErrorClosed = 1;      // Close, the corner close, Escape or a click beside the card
inline constexpr uint8_t kErrorRetry = 2;
inline constexpr uint8_t kErrorRevealLogs = 3;
inline constexpr uint8_t kErrorCopied = 4;      // only in the frame the diagnostics were copied

// Shows the sheet for this frame and returns its decision.
uint8_t present_error_event_sheet(toolkit::Context& ctx, const ErrorEvent& event);

// The text "Copy Diagnostics" copies, lines joined by "\n": "Product: <product> v<version>", "Build: …",
// "Platform: <system> · <machine>", "Summary: <summary>", then, for details not blank, "Details:" and the
// details unchanged.
std::string build_diagnostics_text(std::string_view product, std::string_view version, std::string_view summary,
                                   std::optional<std::string_view> details, const DialogTexts& texts);

// The trace's lines, each numbered with zeros to the section's digits (01 … 12), the number in the
// gutter, the text beside it, and a 1-point rule 5.5 points right of the gutter in the rule colour.
void show_trace_lines(toolkit::Ui& region, const ErrorTraceLines& lines);

}  // namespace veltrane::ui_kit
