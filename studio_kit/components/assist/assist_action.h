#pragma once
// The Mix Assist card's large action button: a full-width clickable panel on a dark ground with optional
// artwork, the label in its right half, an optional amber badge, a mini spectrum of bars, a state icon and a
// bottom line showing a running job's progress or the hover underline. Keeps nothing but the toolkit's hover
// animation (0.13 s). UI thread.

#include <optional>
#include <span>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/images/image_atlas.h"

namespace veltrane::studio_kit {

struct AssistActionView {
    std::optional<ui_kit::AtlasCell> artwork;  // stretched over the button
    std::string label;                         // already translated
    std::optional<float> progress;             // 0..1 of a running job
    std::span<const float> levels;             // dB, the mini spectrum's source
    std::optional<std::string> badge;          // a short tag in an amber pill
    bool running = false;                      // a job runs: icon 76 in the accent, underline kept lit
};

inline constexpr toolkit::Color32 kAssistGround = toolkit::Color32::from_word(0xff320807u);
inline constexpr toolkit::Color32 kAssistLabel = toolkit::Color32::from_word(0xffc4edffu);
inline constexpr toolkit::Color32 kAssistAccent = toolkit::Color32::from_word(0xffd9f230u);
inline constexpr toolkit::Color32 kAssistBadge = toolkit::Color32::from_word(0xff36beffu);
inline constexpr float kAssistHoverSeconds = 0.13f;

// The view with the artwork when its uv rect is finite with min < max on both axes, else without artwork.
AssistActionView with_artwork(AssistActionView view, const std::optional<ui_kit::AtlasCell>& artwork);

// The number of spectrum bars a band from `left` to `right` holds: none at 8 points or less, else
// ⌊width / 3⌋ clamped to 3..18.
int assist_bar_count(float left, float right);
// Bar i of n over the levels: the largest finite level of its share (at least −120 dB) as a half height,
// clamp(v / 78 + 1, 0, 1) · band · 0.44 + 1.
float assist_bar_half_height(std::span<const float> levels, int i, int n, float band);

// Allocates the available width × `height` and paints the button; the caller acts on the response's click.
toolkit::Response paint_assist_action(const AssistActionView& view, toolkit::Ui& ui, float height,
                                      const toolkit::FontId& label_font);

}  // namespace veltrane::studio_kit
