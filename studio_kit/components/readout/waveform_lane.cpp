/*
 * Builds a waveform as a triangle mesh mirrored about a centre line, and redoes only the work a
 * change calls for. update validates its input, then compares it with the kept layout and overview
 * values: a difference there runs lay_out for new geometry, a new colour set recolours all
 * columns, and a moved split recolours just the columns it crossed. The finished mesh rests in
 * shared_ and is taken into mesh_ while being edited. The paint functions call update and add the
 * result if it meets the clip.
 */
#include "studio_kit/components/readout/waveform_lane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/check.h"
#include "base/numbers.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;

struct Column {
    float peak = 0.0f;  // q, at most 1
    float rms = 0.0f;   // r, never above the peak
};

// `rms` may be shorter than `peaks`: a frame beyond it uses its peak.
Column measure(std::span<const float> peaks, std::span<const float> rms, size_t first, size_t last) {
    // Needs last > first, or the division below is by zero; lay_out ensures it.
    float peak = 0.0f;
    double energy = 0.0;
    for (size_t i = first; i < last; ++i) {
        const float p = std::fabs(peaks[i]);
        if (std::isfinite(p)) peak = std::max(peak, p);
        const float level_rms = i < rms.size() ? rms[i] : peaks[i];
        if (std::isfinite(level_rms)) {
            const double level = std::clamp(level_rms, 0.0f, 1.0f);
            energy += level * level;
        }
    }
    const float q = std::min(peak, 1.0f);
    // A skipped non-finite frame still counts in the divisor: RMS values 0.6 and NaN give
    // sqrt(0.36 / 2), about 0.42.
    const float r = std::min(static_cast<float>(std::sqrt(energy / static_cast<double>(last - first))), q);
    return {q, r};
}

void add_row(toolkit::Mesh& mesh, float xa, float xb, float y) {
    // The left vertex comes first, which the triangle indices rely on. The colour stays blank
    // until colour() fills it.
    mesh.add_vertex({xa, y}, {});
    mesh.add_vertex({xb, y}, {});
}

// How many columns, from the left, lie at or before the split (`split_at` in columns): a column's centre
// past the split takes the second colour set.
size_t columns_before(float split_at, size_t columns) {
    // Centres grow with the index, so halving the range works. For a split at 2 of 4 columns, mid
    // 2 (centre 2.5) lowers high to 2, mid 1 (centre 1.5) raises low to 2, and the answer is 2.
    size_t low = 0;
    size_t high = columns;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (static_cast<float>(mid) + 0.5f > split_at) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

bool same_floats(const std::vector<float>& kept, std::span<const float> given) {
    // Compares bits, so a NaN matches itself. With == on the floats, one NaN in the overview would
    // force a new layout on every frame.
    return kept.size() == given.size() && std::memcmp(kept.data(), given.data(), kept.size() * sizeof(float)) == 0;
}

bool lane_in_clip(const toolkit::Painter& painter, const toolkit::Rect& rect) {
    const toolkit::Rect clip = painter.clip_rect();
    // Rectangles that merely touch count as overlapping.
    return !(rect.max.x < clip.min.x || rect.min.x > clip.max.x || rect.max.y < clip.min.y || rect.min.y > clip.max.y);
}

}  // namespace

WaveformLaneStyle waveform_lane_style(Color32 base) {
    return {toolkit::scale_colour(base, 0.5f), toolkit::scale_colour(base, 0.76f), base, base};
}

bool WaveformLaneMesh::same_overview(const WaveformOverview& overview, size_t frame_count) const {
    // Only the frames in use are compared, so values past frame_count may change without a new
    // layout.
    return same_floats(peaks_, overview.peaks.first(frame_count)) &&
           same_floats(rms_, overview.rms.first(std::min(frame_count, overview.rms.size())));
}

// Rebuilds geometry and the list of drawn columns, leaving colours to colour(). Expects input that
// update has already validated.
void WaveformLaneMesh::lay_out(const Layout& layout, const WaveformOverview& overview) {
    layout_ = layout;
    laid_out_ = true;
    coloured_ = false;
    const size_t n = layout.frame_count;
    // Copies, not views: the caller may change its values in place, and a view would then compare
    // equal to itself.
    peaks_.assign(overview.peaks.begin(), overview.peaks.begin() + static_cast<std::ptrdiff_t>(n));
    rms_.assign(overview.rms.begin(), overview.rms.begin() + static_cast<std::ptrdiff_t>(std::min(n, overview.rms.size())));
    mesh_.vertices.clear();
    mesh_.indices.clear();
    drawn_.clear();

    const toolkit::Rect& rect = layout.rect;
    const float k = layout.pixels_per_point;
    const float h = rect.height();
    const float yc = (rect.min.y + rect.max.y) / 2.0f;
    const float hh = h / 2.0f;
    // Edges are rounded in physical pixels and divided by the scale again at the end, so columns
    // meet on pixel boundaries.
    const float px0 = std::round(rect.min.x * k);
    const float px1 = std::round(rect.max.x * k);
    // At least one pixel, so m is not zero when per_column divides by it, even for a lane thinner
    // than a pixel.
    const float width_px = std::max(px1 - px0, 1.0f);
    const size_t m = std::min(saturating_cast<size_t>(width_px), kMaxLaneColumns);
    columns_ = m;
    tall_ = h >= kTallLaneHeight;
    const double per_column = (layout.end - layout.start) * static_cast<double>(n) / static_cast<double>(m);
    const double offset = layout.start * static_cast<double>(n);
    const uint32_t rows = tall_ ? 7 : 5;

    float previous_peak = 0.0f;
    for (size_t a = 0; a < m; ++a) {
        const size_t first = saturating_cast<size_t>(std::floor(static_cast<double>(a) * per_column + offset));
        // Later columns start no earlier than this one, so none of them has a frame left either.
        if (first >= n) break;
        const size_t bound = saturating_cast<size_t>(std::floor(static_cast<double>(a + 1) * per_column + offset));
        // Zoomed in, a column may span less than one frame. With 700 frames, a view of 0.2 to 0.45
        // and 600 columns, column 0 gets first = 140 and bound = 140, so last becomes 141 and
        // neighbours reuse the same frame.
        const size_t last = std::max(std::min(bound, n), first + 1);
        const Column col = measure(peaks_, rms_, first, last);
        if (col.peak < 0.0001f) {
            // A silent column gets no vertices, and the next audible one counts its rise from
            // zero.
            previous_peak = 0.0f;
            continue;
        }
        const float q = col.peak;
        const float r = col.rms;
        // Grows with the distance between peak and RMS and with a rise over the previous column: q
        // = 0.8, r = 0.2 after a peak of 0.7 gives 0.15 * 1.9 + 0.2 = 0.485. A fall adds nothing.
        const float crest =
            std::clamp((std::clamp(1.0f - r / q, 0.0f, 1.0f) - 0.6f) * 1.9f + std::max(2.0f * (q - previous_peak), 0.0f),
                       0.0f, 1.0f);
        // Appended in rising column order, which the binary search in colour() needs.
        drawn_.push_back({static_cast<uint32_t>(a), crest});

        const float w_over_m = width_px / static_cast<float>(m);
        const float xa = (std::round(static_cast<float>(a) * w_over_m) + px0) / k;
        // The same expression as the next column's xa, so the shared edge is identical.
        const float xb = (std::round(static_cast<float>(a + 1) * w_over_m) + px0) / k;
        const float peak_extent = std::sqrt(q) * hh;
        const float body = std::sqrt(r) * hh * 0.88f;
        const float shoulder = body + 1.0f;

        const uint32_t v0 = static_cast<uint32_t>(mesh_.vertices.size());
        add_row(mesh_, xa, xb, yc - peak_extent);
        // The shoulder lies one point outside the body; the minimum keeps either from passing the
        // peak row.
        if (tall_) add_row(mesh_, xa, xb, yc - std::min(peak_extent, shoulder));
        add_row(mesh_, xa, xb, yc - std::min(peak_extent, body));
        add_row(mesh_, xa, xb, yc);
        add_row(mesh_, xa, xb, yc + std::min(peak_extent, body));
        if (tall_) add_row(mesh_, xa, xb, yc + std::min(peak_extent, shoulder));
        add_row(mesh_, xa, xb, yc + peak_extent);
        for (uint32_t i = 0; i + 1 < rows; ++i) {
            // v and v + 1 are the upper row of the band, v + 2 and v + 3 the lower.
            const uint32_t v = v0 + 2 * i;
            mesh_.add_triangle(v, v + 1, v + 2);
            mesh_.add_triangle(v + 2, v + 1, v + 3);
        }
        previous_peak = q;
    }
}

// Colours the drawn columns in [first_column, end_column). Reads the stored colour sets and split
// count, so update must set those first.
void WaveformLaneMesh::colour(size_t first_column, size_t end_column) {
    const size_t vertices_per_column = tall_ ? 14 : 10;
    const float body_mix = tall_ ? 0.26f : 0.5f;
    const Color32 body_before = ui_kit::mix_colours(before_split_.shoulder, before_split_.centre, body_mix);
    const Color32 body_after = ui_kit::mix_colours(after_split_.shoulder, after_split_.centre, body_mix);
    auto column = std::lower_bound(drawn_.begin(), drawn_.end(), first_column,
                                   [](const DrawnColumn& c, size_t a) { return c.column < a; });
    for (; column != drawn_.end() && column->column < end_column; ++column) {
        const bool before = column->column < columns_before_split_;
        const WaveformLaneStyle& set = before ? before_split_ : after_split_;
        const Color32 peak = ui_kit::mix_colours(set.peak, set.accent, column->crest);
        const Color32 body = before ? body_before : body_after;
        // Must list the rows in the order lay_out adds them, top to bottom.
        const Color32 tall_rows[] = {peak, set.shoulder, body, set.centre, body, set.shoulder, peak};
        const Color32 short_rows[] = {peak, body, set.centre, body, peak};
        const std::span<const Color32> row_colours = tall_ ? std::span<const Color32>(tall_rows) : short_rows;
        // The place in drawn_ finds the vertices, not the column number, because silent columns
        // have none.
        toolkit::Vertex* v = mesh_.vertices.data() + static_cast<size_t>(column - drawn_.begin()) * vertices_per_column;
        for (const Color32 c : row_colours) {
            v[0].color = c;
            v[1].color = c;
            v += 2;
        }
    }
}

const toolkit::SharedMesh& WaveformLaneMesh::update(const WaveformLaneView& view, float pixels_per_point,
                                                    const toolkit::Rect& rect, size_t frame_count,
                                                    const WaveformOverview& overview) {
    // Comes first because same_overview and lay_out take frame_count values from the peaks.
    VELTRANE_CHECK_MSG(frame_count <= overview.peaks.size(), "more overview frames than peaks");
    const double span = view.end - view.start;
    const bool finite = std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.max.x) &&
                        std::isfinite(rect.max.y);
    // The negated comparisons also turn away NaN, for which a plain <= would be false.
    if (frame_count == 0 || !finite || !(rect.max.x > rect.min.x) || !(rect.max.y > rect.min.y) ||
        !(view.start >= 0.0) || !(span > 0.0) || !std::isfinite(span)) {
        shared_ = {};
        // Forces a full layout once the input is valid again.
        laid_out_ = false;
        return shared_;
    }
    const Layout layout{rect, pixels_per_point, frame_count, view.start, view.end};
    const bool relayout = !laid_out_ || !(layout == layout_) || !same_overview(overview, frame_count);
    const float split = std::isfinite(view.split) ? view.split : 0.0f;
    // lay_out leaves the columns uncoloured, so `before` is counted over the columns it will make.
    if (relayout) {
        mesh_ = shared_.take_for_editing();
        lay_out(layout, overview);
    }
    const size_t before = columns_before(split * static_cast<float>(columns_), columns_);
    const bool recolour = !coloured_ || !(view.before_split == before_split_) || !(view.after_split == after_split_);
    if (!relayout && !recolour && before == columns_before_split_) return shared_;  // drawn as last time

    // After a layout mesh_ already holds the new geometry, and taking shared_ again would
    // overwrite it.
    if (!relayout) mesh_ = shared_.take_for_editing();
    if (recolour) {
        before_split_ = view.before_split;
        after_split_ = view.after_split;
        columns_before_split_ = before;
        colour(0, columns_);
        coloured_ = true;
    } else {
        // Reached only without a new layout, so the other columns keep valid colours. Over 300
        // columns, a split going from 0.25 to 0.6 moves the count from 75 to 180 and recolours
        // columns 75 to 179.
        const size_t crossed_from = std::min(before, columns_before_split_);
        const size_t crossed_to = std::max(before, columns_before_split_);
        columns_before_split_ = before;
        colour(crossed_from, crossed_to);
    }
    shared_ = toolkit::SharedMesh(std::move(mesh_));
    return shared_;
}

void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview, WaveformLaneMesh& kept) {
    // Runs even when the lane is outside the clip, so the kept mesh stays current.
    const toolkit::SharedMesh& mesh = kept.update(view, painter.pixels_per_point(), rect, frame_count, overview);
    if (!mesh.empty() && lane_in_clip(painter, rect)) painter.add(toolkit::SharedMeshShape{mesh});
}

void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview) {
    WaveformLaneMesh fresh;
    toolkit::SharedMesh mesh = fresh.update(view, painter.pixels_per_point(), rect, frame_count, overview);
    fresh = {};  // its hold let go, the mesh moves into the shape below without a copy
    if (!mesh.empty() && lane_in_clip(painter, rect)) painter.add(toolkit::MeshShape{mesh.take_for_editing()});
}

}  // namespace veltrane::studio_kit
