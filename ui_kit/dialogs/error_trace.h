#pragma once
// The technical trace of an error in a scroll box of bounded height: the text split into lines, the
// width of the line-number gutter and the box's three colours, handed to the lines content (the error
// sheet's rows, each a `show_trace_line`). Keeps no state beyond the scroll offset. UI thread.

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/ui/ui.h"
#include "toolkit/widget_id.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The salt of the trace's scroll area under the base id, and its greatest height in points.
inline constexpr std::string_view kErrorTraceScrollSalt = "dk-error-trace-scroll";
inline constexpr float kErrorTraceMaxHeight = 156.0f;

struct ErrorTraceLines {
    std::span<const std::string_view> lines;  // at least one; a trailing newline gives an empty last line
    int digits;                               // of the line count, at least 2
    float gutter_width;                       // max(digits × 7.5 + 8, 24)
    toolkit::Color32 gutter;                  // line numbers
    toolkit::Color32 text;
    toolkit::Color32 rule;                    // between gutter and text
};

// The trace's lines, split at every newline.
std::vector<std::string_view> split_trace_lines(std::string_view trace);

// The colours of the gutter, text and rule in the theme.
void error_trace_colours(const KitTheme& theme, ErrorTraceLines& into);

// Splits the trace and runs the lines content in a vertical scroll area at most 156 points high.
void show_error_trace(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId base, std::string_view trace,
                      ContentRef<void(toolkit::Ui&, const ErrorTraceLines&)> lines);

}  // namespace veltrane::ui_kit
