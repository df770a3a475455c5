#pragma once
// A waveform overview of a time range of the track: a symmetric envelope built one column per physical
// pixel (at most 8,192), an outer peak band, a brighter RMS body and a centre line, each column's peak
// tinted toward the accent by how peaky it is. Columns left of the split use the first colour set.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

struct WaveformLaneStyle {
    toolkit::Color32 peak;      // the peak band's base
    toolkit::Color32 shoulder;  // the rim between peak band and body on a tall lane
    toolkit::Color32 centre;    // the centre line and the body's bright end
    toolkit::Color32 accent;    // the peak colour of a peaky column

    friend bool operator==(const WaveformLaneStyle&, const WaveformLaneStyle&) = default;
};

// peak = base at half, shoulder = base at 0.76 (byte scaling), centre and accent = base.
WaveformLaneStyle waveform_lane_style(toolkit::Color32 base);

struct WaveformLaneView {
    WaveformLaneStyle before_split;
    WaveformLaneStyle after_split;
    double start = 0.0;  // fractions of the track
    double end = 1.0;
    float split = 0.0f;  // fraction of the lane width
};

// Peak magnitudes and RMS values over the same overview frames; a frame beyond the RMS slice uses its peak.
struct WaveformOverview {
    std::span<const float> peaks;
    std::span<const float> rms;
};

inline constexpr size_t kMaxLaneColumns = 8192;
inline constexpr float kTallLaneHeight = 52.0f;  // from here up the lane draws shoulder rows

// A lane's mesh kept from frame to frame and drawn by reference. The columns are measured and laid out
// again only when the rect, the scale, the view's range or the overview's values change; the colours when a
// colour set changes; and when only the split moved, just the columns it crossed are recoloured. An
// unchanged lane hands out the same shared mesh again. Edits reuse its buffers once no frame holds it.
class WaveformLaneMesh {
public:
    // The mesh `paint_waveform_lane` adds for these inputs: empty when nothing draws.
    const toolkit::SharedMesh& update(const WaveformLaneView& view, float pixels_per_point, const toolkit::Rect& rect,
                                size_t frame_count, const WaveformOverview& overview);

private:
    struct Layout {
        toolkit::Rect rect;
        float pixels_per_point = 0.0f;
        size_t frame_count = 0;
        double start = 0.0;
        double end = 0.0;

        friend bool operator==(const Layout&, const Layout&) = default;
    };
    struct DrawnColumn {
        uint32_t column = 0;
        float crest = 0.0f;
    };

    bool same_overview(const WaveformOverview& overview, size_t frame_count) const;
    void lay_out(const Layout& layout, const WaveformOverview& overview);
    void colour(size_t first_column, size_t end_column);

    toolkit::SharedMesh shared_;  // what the last update handed out
    toolkit::Mesh mesh_;          // being edited during an update, empty otherwise
    bool laid_out_ = false;
    Layout layout_;
    std::vector<float> peaks_;  // the overview the columns were measured from
    std::vector<float> rms_;
    size_t columns_ = 0;
    bool tall_ = false;
    std::vector<DrawnColumn> drawn_;  // in mesh order, one block of rows each
    bool coloured_ = false;
    WaveformLaneStyle before_split_{};
    WaveformLaneStyle after_split_{};
    size_t columns_before_split_ = 0;
};

// Adds the lane as one mesh. `frame_count` is the number of overview frames the view's fractions refer to;
// it must not exceed the peak slice (checked always). Draws nothing without frames, for an empty, non-finite
// or clipped-away rect, a negative start or an empty view.
void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview);
// The same lane through a mesh kept by the caller across frames.
void paint_waveform_lane(const WaveformLaneView& view, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         size_t frame_count, const WaveformOverview& overview, WaveformLaneMesh& kept);

}  // namespace veltrane::studio_kit
