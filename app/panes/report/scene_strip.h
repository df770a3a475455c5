#pragma once
// The header strip's scene controls: slot A at the left, slot B at the right, each with its badge, name
// and (on the selected, wide slot) the copy-or-keep button, and the blend drag between them.

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

inline constexpr float kHeaderStripHeight = 38.0f;

// 0.305 × the available width, clamped to 124..315.
float scene_slot_width(float available_width);
// A slot wider than 199 points shows the action button when selected and larger names.
inline bool scene_slot_is_wide(float slot_width) { return slot_width > 199.0f; }

// The second hover text of the blend drag: "Blend    A 75   ·   B 25".
std::string blend_hover_text(ui_kit::LanguageCode language, float blend);

void draw_scene_strip(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& strip, UiActions& actions);

}  // namespace veltrane
