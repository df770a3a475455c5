/*
 * Cuts a trace into lines, works out the number gutter and the colours from them, and runs the
 * caller's row drawing inside a scroll area. The lines are views into the trace, so its text must
 * outlive the call.
 */
#include "ui_kit/dialogs/error_trace.h"

#include <algorithm>

#include "toolkit/ui/scroll_area.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

// Counts by dividing: 9 gives 1, 10 gives 2, and 0 still gives 1.
int decimal_digits(size_t count) {
    int digits = 1;
    for (; count >= 10; count /= 10) ++digits;
    return digits;
}

}  // namespace

// Empty lines are kept, so "a\n\nb" gives three parts and an empty trace gives one empty part.
std::vector<std::string_view> split_trace_lines(std::string_view trace) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t end = trace.find('\n'); end != std::string_view::npos; end = trace.find('\n', start)) {
        lines.push_back(trace.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(trace.substr(start));
    return lines;
}

void error_trace_colours(const KitTheme& theme, ErrorTraceLines& into) {
    into.gutter = mix_colours(theme.text_muted, theme.border, theme.dark ? 0.25f : 0.12f);
    into.rule = mix_colours(theme.border, theme.surface, theme.dark ? 0.35f : 0.45f);
    into.text = mix_colours(theme.text, theme.text_muted, 0.12f);
}

void show_error_trace(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId base, std::string_view trace,
                      ContentRef<void(toolkit::Ui&, const ErrorTraceLines&)> lines) {
    const std::vector<std::string_view> parts = split_trace_lines(trace);
    const int digits = std::max(decimal_digits(std::max<size_t>(parts.size(), 1)), 2);
    // 120 lines need 3 digits and a gutter of 30.5 points; 2 digits would come to 23 and are
    // raised to 24. The struct only borrows parts, which therefore has to stay alive until the
    // scroll area has been shown.
    ErrorTraceLines values{parts, digits, std::max(static_cast<float>(digits) * 7.5f + 8.0f, 24.0f), {}, {}, {}};
    error_trace_colours(theme, values);
    toolkit::ScrollArea area;
    area.id_salt = base.child(kErrorTraceScrollSalt);
    area.max_height = kErrorTraceMaxHeight;
    area.show(region, [&](toolkit::Ui& inner) { lines(inner, values); });
}

}  // namespace veltrane::ui_kit
