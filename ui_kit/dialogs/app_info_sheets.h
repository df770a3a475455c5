#pragma once
// The read-only sheets in the forms the application asks for them: its failure sheet (a summary, no
// details, no retry or logs), a text link, and the about decision sheet whose footer offers the notices
// and the shortcuts. Each is the kit's sheet with the application's choices filled in. UI thread.

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/about_sheet.h"

namespace veltrane::ui_kit {

struct FailureSheetSpec {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("vlt.failure");
    std::string_view product;
    std::string_view version;
    std::string_view message;  // the translated failure, shown as the summary
    std::string_view details;  // what went wrong technically (file, cause); empty for none
    float width = 520.0f;
};

// 1 once the failure was dismissed (Close, Escape, a click beside the card); 0 while open, copying
// included.
uint8_t present_failure_sheet(toolkit::Context& ctx, const FailureSheetSpec& spec);

// An 11-point text link to the address (the kit's `link_button` in the region's theme).
void show_link_text(toolkit::Ui& region, std::string_view text, std::string_view address);

// The about kind of the application's decision sheet.
struct AboutDecisionSheet {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("lumbra-kit-dialogs-about");
    std::string_view product;
    std::string_view version;
    std::optional<std::string_view> caption;  // beside the host kind; none: the release channel
    std::string_view host_kind;  // "Standalone" or "Plug-in"
    std::optional<std::string_view> description;
    std::span<const AboutRow> rows;
    std::optional<std::string_view> website;
    float width = 520.0f;
    bool offer_notices = false;
    bool offer_shortcuts = false;
};

inline constexpr uint8_t kAboutDecisionNotices = 2;
inline constexpr uint8_t kAboutDecisionShortcuts = 3;

// 0 while nothing happened (copying the information included), 1 closed, 2 the notices asked for, 3 the
// shortcuts asked for.
uint8_t present_decision_sheet(toolkit::Context& ctx, const AboutDecisionSheet& sheet);

}  // namespace veltrane::ui_kit
