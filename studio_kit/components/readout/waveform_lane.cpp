#include "studio_kit/components/readout/waveform_lane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

Column measure(const WaveformOverview& overview, size_t first, size_t last) {
    float peak = 0.0f;
    double energy = 0.0;
    for (size_t i = first; i < last; ++i) {
        const float p = std::fabs(overview.peaks[i]);
        if (std::isfinite(p)) peak = std::max(peak, p);
        const float rms = i < overview.rms.size() ? overview.rms[i] : overview.peaks[i];
        if (std::isfinite(rms)) {
            const double level = std::clamp(rms, 0.0f, 1.0f);
            energy += level * level;
        }
    }
    const float q = std::min(peak, 1.0f);
    const float r = std::min(static_cast<float>(std::sqrt(energy / static_cast<double>(last - first))), q);
    return {q, r};
}

void add_row(toolkit::Mesh& mesh, float xa, float xb, float y, Color32 colour) {
    mesh.add_vertex({xa, y}, colour);
    mesh.add_vertex({xb, y}, colour);
}

}  // namespace

WaveformLaneStyle waveform_lane_style(Color32 base) {
    return {toolkit::scale_colour(base, 0.5f), toolkit::scale_colour(base, 0.76f), base, base};
}

void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview) {
    VELTRANE_CHECK_MSG(frame_count <= overview.peaks.size(), "more overview frames than peaks");
    const size_t n = frame_count;
    const double span = view.end - view.start;
    const toolkit::Rect clip = painter.clip_rect();
    const bool finite = std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.max.x) &&
                        std::isfinite(rect.max.y);
    if (n == 0 || !finite || !(rect.max.x > rect.min.x) || !(rect.max.y > rect.min.y)) return;
    if (rect.max.x < clip.min.x || rect.min.x > clip.max.x || rect.max.y < clip.min.y || rect.min.y > clip.max.y) return;
    if (!(view.start >= 0.0) || !(span > 0.0) || !std::isfinite(span)) return;

    const float k = painter.pixels_per_point();
    const float h = rect.height();
    const float yc = (rect.min.y + rect.max.y) / 2.0f;
    const float hh = h / 2.0f;
    const float px0 = std::round(rect.min.x * k);
    const float px1 = std::round(rect.max.x * k);
    const float width_px = std::max(px1 - px0, 1.0f);
    const size_t m = std::min(saturating_cast<size_t>(width_px), kMaxLaneColumns);
    const bool tall = h >= kTallLaneHeight;
    const double per_column = span * static_cast<double>(n) / static_cast<double>(m);
    const double offset = view.start * static_cast<double>(n);
    const float split = std::isfinite(view.split) ? view.split : 0.0f;

    toolkit::Mesh mesh;
    float previous_peak = 0.0f;
    for (size_t a = 0; a < m; ++a) {
        const size_t first = saturating_cast<size_t>(std::floor(static_cast<double>(a) * per_column + offset));
        if (first >= n) break;
        const size_t bound = saturating_cast<size_t>(std::floor(static_cast<double>(a + 1) * per_column + offset));
        const size_t last = std::max(std::min(bound, n), first + 1);
        const Column col = measure(overview, first, last);
        if (col.peak < 0.0001f) {
            previous_peak = 0.0f;
            continue;
        }
        const float q = col.peak;
        const float r = col.rms;
        const float crest =
            std::clamp((std::clamp(1.0f - r / q, 0.0f, 1.0f) - 0.6f) * 1.9f + std::max(2.0f * (q - previous_peak), 0.0f),
                       0.0f, 1.0f);
        const WaveformLaneStyle& set =
            static_cast<float>(a) + 0.5f > split * static_cast<float>(m) ? view.after_split : view.before_split;
        const Color32 peak_colour = ui_kit::mix_colours(set.peak, set.accent, crest);
        const Color32 body_colour = ui_kit::mix_colours(set.shoulder, set.centre, tall ? 0.26f : 0.5f);

        const float w_over_m = width_px / static_cast<float>(m);
        const float xa = (std::round(static_cast<float>(a) * w_over_m) + px0) / k;
        const float xb = (std::round(static_cast<float>(a + 1) * w_over_m) + px0) / k;
        const float peak_extent = std::sqrt(q) * hh;
        const float body = std::sqrt(r) * hh * 0.88f;
        const float shoulder = body + 1.0f;

        const uint32_t v0 = static_cast<uint32_t>(mesh.vertices.size());
        add_row(mesh, xa, xb, yc - peak_extent, peak_colour);
        if (tall) add_row(mesh, xa, xb, yc - std::min(peak_extent, shoulder), set.shoulder);
        add_row(mesh, xa, xb, yc - std::min(peak_extent, body), body_colour);
        add_row(mesh, xa, xb, yc, set.centre);
        add_row(mesh, xa, xb, yc + std::min(peak_extent, body), body_colour);
        if (tall) add_row(mesh, xa, xb, yc + std::min(peak_extent, shoulder), set.shoulder);
        add_row(mesh, xa, xb, yc + peak_extent, peak_colour);
        const uint32_t rows = tall ? 7 : 5;
        for (uint32_t i = 0; i + 1 < rows; ++i) {
            const uint32_t v = v0 + 2 * i;
            mesh.add_triangle(v, v + 1, v + 2);
            mesh.add_triangle(v + 2, v + 1, v + 3);
        }
        previous_peak = q;
    }
    if (!mesh.vertices.empty()) painter.add(toolkit::MeshShape{std::move(mesh)});
}

}  // namespace veltrane::studio_kit
