/*
 * Draws the fold-down page in two parts either side of the layout's divider: title, three lanes
 * and the mix's mono change on the left, the band spectrum with its legend and axes on the right.
 * The lanes take peak frames from fold_frames, while the readout and the spectrum share one
 * FoldSummary computed from the source's band energies. Hover is worked out anew on each call, and
 * the index found selects both the mark that is painted and the text that is shown.
 */
#include "app/views/field/fold_down_layout.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/text/studio_numbers.h"
#include "app/views/common/column_index.h"
#include "app/views/common/text_line.h"
#include "app/views/common/widget_access.h"
#include "app/views/field/field_texts.h"
#include "app/views/field/fold_spectrum.h"
#include "app/views/field/fold_summary.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Color32;
using toolkit::FontId;
using toolkit::Rect;
using studio_kit::FoldFrame;

// The result indexes frames and summary.bands directly, so `count` must be the size of the very
// data that is drawn.
std::optional<size_t> hovered_column(const toolkit::Response& r, const Rect& rect, size_t count) {
    if (!r.hovered || !r.interact_pointer_pos) return std::nullopt;
    return column_index_at(rect, r.interact_pointer_pos->x, r.interact_pointer_pos->y, count);
}

void lanes(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
           const AnalysisPalette& colours, const std::string& title) {
    const toolkit::Painter painter = ui.painter();
    const Rect& rect = layout.lanes;
    // Built once per call, so the painted lanes, the hovered index and the hover text all refer to
    // the same frames.
    const std::vector<FoldFrame> frames = fold_frames(view, source);
    const toolkit::Response r = ui.interact(rect, ui.id().child("vlt.fold.waves"), toolkit::Sense::hover());
    const std::optional<size_t> hovered = hovered_column(r, rect, frames.size());
    const Color32 lane_colours[3] = {colours.blue, colours.violet, colours.teal};
    const studio_kit::FoldLanesStyle style{{lane_colours[0], lane_colours[1], lane_colours[2]}, colours.grid};
    // The flag says whether a column is hovered; the 0 from value_or only fills the index argument
    // when none is.
    studio_kit::paint_fold_lanes(style, painter, rect, frames, hovered.has_value(), hovered.value_or(0));

    const std::string_view names[3] = {"L", "R", layout.narrow ? "M" : "Mono"};
    // 34 and 58 repeat the left inset that field_page_layout gives the lanes, so they must change
    // together. On a narrow page starting at x = 0 the lanes begin at 34 and the labels fill 3 to
    // 27.
    const float label_right = layout.page.min.x + (layout.narrow ? 34.0f : 58.0f) - 7.0f;
    for (size_t lane = 0; lane < 3; ++lane) {
        const float y = rect.min.y + rect.height() * studio_kit::kFoldLaneCentres[lane];
        layout_text_line(painter, Rect{{layout.page.min.x + 3.0f, y - 10.0f}, {label_right, y + 10.0f}},
                         Align2::right_center(), page_text(view.language, names[lane]), 11.5f, lane_colours[lane]);
    }
    const std::optional<FoldFrame> frame = hovered ? std::optional(frames[*hovered]) : std::nullopt;
    const std::string text = fold_lanes_hover_text(view.language, title, frame);
    widget_visual_state(ui, r, text);
    toolkit::show_hover_text(ui, r, text);
}

void legend(const toolkit::Painter& painter, const StudioView& view, const FieldPageLayout& layout,
            const AnalysisPalette& colours) {
    const Rect& s = layout.spectrum;
    // The spectrum starts 66 below the page top, so the legend's centre is at 51 and its text row
    // spans 41 to 61, clear of the listen switch, which ends at 36.
    const float y = s.min.y - 15.0f;
    // The entries split the width at 42 % and 43 %. The second may run on to 3 points before the
    // page edge, past the spectrum's own right side, which leaves more room for the longer text.
    const struct {
        std::string_view text;
        Color32 colour;
        float x;
        float right;
    } items[2] = {{"Mono", colours.teal, s.min.x, s.min.x + 0.42f * s.width()},
                  {"Lost in mono", colours.accent, s.min.x + 0.43f * s.width(), layout.page.max.x - 3.0f}};
    for (const auto& item : items) {
        painter.line_segment({item.x, y}, {item.x + 11.0f, y}, toolkit::Stroke{2.0f, item.colour});
        layout_text_line(painter, Rect{{item.x + 15.0f, y - 10.0f}, {item.right, y + 10.0f}}, Align2::left_center(),
                         page_text(view.language, item.text), 11.0f, colours.secondary_text);
    }
}

void spectrum(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FoldSummary& summary,
              const AnalysisPalette& colours) {
    const Rect& s = layout.spectrum;
    // A small page can turn this rectangle inside out: its insets need more than 101 points of
    // page height and about 104 of width. The negated test also returns for NaN, and the legend,
    // axes and hover are skipped with it.
    if (!(s.min.y < s.max.y && s.min.x < s.max.x)) return;
    const toolkit::Painter painter = ui.painter();
    legend(painter, view, layout, colours);

    const toolkit::Response r = ui.interact(s, ui.id().child("vlt.fold.spectrum"), toolkit::Sense::hover());
    // One equal column per band, matching paint_fold_spectrum, which puts each band at the middle
    // of its column.
    const std::optional<size_t> band = hovered_column(r, s, kSpectrumBands);
    const FoldPalette palette{colours.blue, colours.violet, colours.teal, colours.accent, colours.grid};
    paint_fold_spectrum(palette, painter, s, summary.bands, band);

    const FontId axis_font{10.0f, toolkit::monospace_family()};
    for (size_t j = 0; j < kLabelledHz.size(); ++j) {
        painter.text({s.min.x + s.width() * static_cast<float>(j) / 3.0f, s.max.y + 15.0f}, Align2::center_center(),
                     frequency_axis_label(view.language, kLabelledHz[j]), axis_font, colours.muted_text);
    }
    // These levels fall on every second 12 dB grid line, and fold_level_y places them on the same
    // scale as the curves.
    for (const int level : {-12, -36, -60}) {
        painter.text({s.min.x - 6.0f, fold_level_y(s, static_cast<float>(level))}, Align2::right_center(),
                     format_decimal(view.language, static_cast<float>(level), 0), axis_font, colours.muted_text);
    }
    // Without a hovered band the default FoldBand is only a filler, since the text is then the
    // general "Lost in mono".
    const std::string text = fold_band_hover_text(view.language, band, band ? summary.bands[*band] : FoldBand{});
    widget_visual_state(ui, r, text);
    toolkit::show_hover_text(ui, r, text);
}

}  // namespace

std::vector<FoldFrame> fold_frames(const StudioView& view, const FieldSource& source) {
    std::vector<FoldFrame> frames;
    // `source` must come from field_source for this same view, because the analysis is read here
    // without a null test. The offline result has one frame per slot, so its length varies and may
    // be zero.
    if (source.offline) {
        frames.reserve(view.analysis->slot_peaks.size());
        for (const SlotPeak& p : view.analysis->slot_peaks) frames.push_back({p.left, p.right, p.mid});
        return frames;
    }
    // The live result has 250 frames even with no live view or a short history, so the column
    // width stays constant while the trace fills.
    frames.assign(kLiveFoldFrames, FoldFrame{});
    if (view.live_view == nullptr) return frames;
    const std::vector<TracePoint>& trace = view.live_view->trace_history;
    // With 100 points, shown is 100 and trace 0 to 99 fills frames 150 to 249. With 400, shown is
    // 250 and trace 150 to 399 fills them all. The newest point is therefore at the right end in
    // both cases.
    const size_t shown = std::min(trace.size(), kLiveFoldFrames);
    for (size_t i = 0; i < shown; ++i) {
        const TracePoint& p = trace[trace.size() - shown + i];
        frames[kLiveFoldFrames - shown + i] = {p.processed_peak_left, p.processed_peak_right, p.processed_peak_mid};
    }
    return frames;
}

void fold_down_layout(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
                      const AnalysisPalette& colours) {
    const Rect& page = layout.page;
    const std::string title = page_text(view.language, source.offline ? "Original" : "Mono fold-down");
    layout_text_line(ui.painter(), Rect{{page.min.x + 8.0f, page.min.y}, {layout.divider - 8.0f, page.min.y + 43.0f}},
                     Align2::center_center(), title, 13.0f, colours.text);
    lanes(ui, view, layout, source, colours, title);

    // Computed once and passed on, so the readout and the spectrum describe the same energies.
    const FoldSummary summary = fold_down_summary(*source.bands);
    // The lanes end 43 points above the page bottom, so 21 points up centres the readout in the
    // strip left below them.
    ui.painter().text({0.5f * (page.min.x + layout.divider), page.max.y - 21.0f}, Align2::center_center(),
                      mono_change_readout(view.language, summary),
                      FontId{layout.narrow ? 17.0f : 21.0f, toolkit::proportional_family()},
                      mono_change_warns(summary) ? colours.accent : colours.teal);
    spectrum(ui, view, layout, summary, colours);
}

}  // namespace veltrane
