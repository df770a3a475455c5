#pragma once
// The colour view's two receding stacks of test-tone snapshots: the harmonic levels of each snapshot as a
// row of bell-shaped peaks, and 1.5 periods of its shaped wave over the dashed reference. Snapshot 0 is the
// front row; at most 31 more recede toward the back. Stateless: the caller owns the history.

#include <array>
#include <cstdint>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/mesh.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

struct HarmonicViewStyle {
    toolkit::Color32 low;
    toolkit::Color32 mid;
    toolkit::Color32 high;
    toolkit::Color32 grid;
    toolkit::Color32 reference;  // the waveform painter's dashed reference wave
};

struct ToneSnapshot {
    std::span<const float> reference;
    std::span<const float> shaped;  // as long as the reference
    std::span<const float> levels;  // harmonic levels in dB, the first harmonic first
};

inline constexpr size_t kMaxToneRows = 32;
inline constexpr size_t kToneWavePoints = 97;

// Low to mid over t < 0.5, mid to high above.
toolkit::Color32 three_colour_ramp(const HarmonicViewStyle& style, float t);

// Appends the vertices p and q; with join set and a pair before them, the two triangles that close the strip.
void push_strip_pair(toolkit::Mesh& mesh, bool join, toolkit::Vec2 p, toolkit::Color32 colour_p, toolkit::Vec2 q,
                     toolkit::Color32 colour_q);

// The depth of row d of `rows` drawn rows: 0 at the front, 1 at the back (0 when only one row is drawn).
float tone_row_depth(size_t d, size_t rows);

// 1.5 periods of the snapshot's shaped wave over `peak`, clamped at ±1.17 (not finite: 0), as the row at
// the given depth.
std::array<toolkit::Vec2, kToneWavePoints> tone_wave_points(std::span<const float> wave, float peak,
                                                           const toolkit::Rect& rect, float depth);

void paint_harmonics(const HarmonicViewStyle& style, const toolkit::Painter& painter, const toolkit::Rect& rect,
                     std::span<const ToneSnapshot> snapshots, bool hovering, size_t hover_harmonic);

void paint_tone_waveform(const HarmonicViewStyle& style, const toolkit::Painter& painter, const toolkit::Rect& rect,
                         std::span<const ToneSnapshot> snapshots);

}  // namespace veltrane::studio_kit
