/*
 * Lays out the shared rows of a progress display and measures its short labels. The rows set the
 * spacing and the order of the pieces, while callbacks draw what varies. Both rows add items
 * straight into the region they are given, so its layout direction decides how they line up.
 */
#include "ui_kit/dialogs/progress_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/text/text_layout.h"
#include "toolkit/ui/label.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

void progress_summary_row(Ui& region, const KitTheme& theme, const ProgressSummary& summary,
                          std::optional<std::string> trailing_text,
                          ContentRef<void(Ui&, std::optional<std::string_view>)> text_column,
                          ContentRef<void(Ui&, std::string)> trailing) {
    // Changes the spacing of the caller's own region, so items added to it later are affected too.
    set_horizontal_spacing(region, 12.0f);
    show_icon_tile(region, theme, summary.icon,
                   {.side = 46.0f, .tone = kToneAccent, .spinner = true, .phase = summary.phase});
    region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) { text_column(column, summary.detail); });
    // Only an absent text skips the callback; an empty string still reaches it.
    if (!trailing_text) return;
    region.with_layout(Layout::right_to_left(Align::Center),
                       [&](Ui& end) { trailing(end, std::move(*trailing_text)); });
}

void progress_caption_row(Ui& region, std::string_view caption, std::string text, RegionContent trailing) {
    const KitTheme theme = theme_for_ui(region);
    set_horizontal_spacing(region, 6.0f);
    toolkit::Label(std::string(caption)).sized(11.5f).coloured(theme.text_muted).show(region);
    toolkit::Label(std::move(text)).sized(11.5f).coloured(theme.text).show(region);
    // Comes last because it works in the space the two labels have left.
    region.with_layout(Layout::right_to_left(Align::Center), trailing);
}

float measure_label_width(const toolkit::Painter& painter, std::string_view text, float wrap_width) {
    // NaN means no wrapping. A text 40 wide gives 52, and one 10 wide gives 22, raised to 30.
    if (std::isnan(wrap_width)) wrap_width = std::numeric_limits<float>::infinity();
    const auto laid_out = painter.layout(toolkit::LayoutJob::simple(
        std::string(text), {12.2f, toolkit::proportional_family()}, toolkit::Color32{}, wrap_width));
    return std::max(laid_out->rect.width() + 12.0f, 30.0f);
}

std::vector<float> collect_label_widths(const toolkit::Painter& painter, std::span<const std::string_view> texts,
                                        float available) {
    // 300 available wraps at 294, and 50 wraps at 60. A NaN passes through, since std::max returns
    // its first argument when the comparison is false, and the measuring then treats it as
    // unlimited.
    const float wrap_width = std::max(available - 6.0f, 60.0f);
    std::vector<float> widths;
    widths.reserve(texts.size());
    for (const std::string_view text : texts) widths.push_back(measure_label_width(painter, text, wrap_width));
    return widths;
}

}  // namespace veltrane::ui_kit
