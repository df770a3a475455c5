#pragma once
// The pieces of a progress display: the summary row (an icon tile with a turning arc beside the task's
// texts, and an optional trailing item) and the caption line of two small texts, plus the widths of the
// short labels the progress sheets lay out. What the contents draw belongs to the dialog. Keep no state.
// UI thread.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct ProgressSummary {
    IconId icon;
    std::optional<std::string_view> detail;  // handed to the text column
    float phase = 0.0f;                      // the arc's turn, 0..1 one full turn
};

// Item spacing 12; a 46-point accent icon tile with its turning arc; a top-down text column; and, only
// with a trailing text, a right-to-left region with items centred vertically that gets it.
void progress_summary_row(toolkit::Ui& region, const KitTheme& theme, const ProgressSummary& summary,
                          std::optional<std::string> trailing_text,
                          ContentRef<void(toolkit::Ui&, std::optional<std::string_view> detail)> text_column,
                          ContentRef<void(toolkit::Ui&, std::string trailing_text)> trailing);

// Item spacing 6; the caption (muted) and the text at 11.5 points; then a right-to-left region with
// items centred vertically for the trailing content.
void progress_caption_row(toolkit::Ui& region, std::string_view caption, std::string text, RegionContent trailing);

// The width a short label takes: laid out at 12.2 points wrapped at `wrap_width`, plus 12, at least 30.
float measure_label_width(const toolkit::Painter& painter, std::string_view text, float wrap_width);

// One `measure_label_width` per text, in order, wrapped at max(available − 6, 60).
std::vector<float> collect_label_widths(const toolkit::Painter& painter, std::span<const std::string_view> texts,
                                        float available);

}  // namespace veltrane::ui_kit
