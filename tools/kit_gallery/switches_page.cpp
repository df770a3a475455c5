/*
 * Paints every switch model in six fixed states, as a tall block and a compact block below it. The
 * model names are painted once at the top and serve both blocks, because names and switches use
 * the same column centres. Each block returns the bottom of its panel, which places the next one.
 * The states come from a table, so nothing here responds to input.
 */
#include "tools/kit_gallery/switches_page.h"

#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/power_switch.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;

constexpr float kSwitchesMargin = 24.0f;
constexpr float kSwitchesLabelWidth = 110.0f;
constexpr float kSwitchesColumn = 100.0f;
// The stage header's switch is at most 47 points wide; tall from 60 points of height.
constexpr float kSwitchWidth = 47.0f;

// The three flags go to the switch painter as they are; the label is only the row's caption.
struct SwitchState {
    const char* label;
    bool on;
    bool active;
    bool pressed;
};

// Pressed is shown only together with active, so two of the eight combinations are left out.
constexpr SwitchState kStates[] = {
    {"on", true, true, false},           {"off", false, true, false},        {"on, inactive", true, false, false},
    {"off, inactive", false, false, false}, {"on, pressed", true, true, true}, {"off, pressed", false, true, true},
};

// Indexed by model number. A name too many doesn't compile, but one too few leaves a null pointer
// that the page would pass on as a caption.
const char* const kModelNames[studio_kit::kSwitchModelCount] = {
    "0 rotary",   "1 rotary",     "2 rotary", "3 lit ring", "4 lit slot",  "5 rocker",
    "6 power key", "7 slide", "8 push", "9 lever", "10 grille",
};

// Each model in the accent of a different stage.
Color32 model_accent(uint8_t model) {
    const Color32 accents[] = {Color32::from_rgb(255, 146, 60), Color32::from_rgb(92, 214, 120),
                               Color32::from_rgb(255, 84, 70), Color32::from_rgb(80, 190, 255)};
    // The four colours repeat, so model 4 has the first again and model 10 the third.
    return accents[model % 4];
}

// One block of switches `height` tall on a hardware panel: a row per state, a column per model.
float draw_block(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at, float height, const char* heading) {
    page_heading(painter, t, at, heading);
    const float row = height + 10.0f;
    // The panel starts 22 points below the heading and pads the first row by 8. With 66-point
    // switches a row is 76, so six rows end it at at.y + 30 + 456.
    const Rect panel{{at.x + kSwitchesLabelWidth - 8.0f, at.y + 22.0f},
                     {at.x + kSwitchesLabelWidth + studio_kit::kSwitchModelCount * kSwitchesColumn, at.y + 30.0f + std::size(kStates) * row}};
    studio_kit::paint_inset_panel(ctx, painter, panel, Color32::from_rgb(52, 55, 60), 1);
    for (size_t s = 0; s < std::size(kStates); ++s) {
        const SwitchState& state = kStates[s];
        const float top = panel.min.y + 8.0f + s * row;
        page_caption(painter, t, {at.x, top + 0.5f * height}, state.label, Align2::left_center());
        for (uint8_t model = 0; model < studio_kit::kSwitchModelCount; ++model) {
            // Adding 8 undoes the panel's shift to the left, so the centres match the names above:
            // model 0 is at 24 + 110 + 50 = 184 in both.
            const float cx = panel.min.x + 8.0f + (model + 0.5f) * kSwitchesColumn;
            const Rect rect{{cx - 0.5f * kSwitchWidth, top}, {cx + 0.5f * kSwitchWidth, top + height}};
            const studio_kit::HardwareSkin skin{Color32::from_rgb(214, 206, 190), model_accent(model), model};
            studio_kit::paint_power_switch(ctx, painter, rect, skin, state.on, state.active, state.pressed);
        }
    }
    return panel.max.y;
}

}  // namespace

void draw_switches_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    for (uint8_t model = 0; model < studio_kit::kSwitchModelCount; ++model)
        page_caption(painter, t, {kSwitchesMargin + kSwitchesLabelWidth + (model + 0.5f) * kSwitchesColumn, kSwitchesMargin}, kModelNames[model],
                     Align2::center_top());
    // The two heights fall on either side of the 60-point limit for the tall form. This block
    // starts at y 42 and ends at 528, which puts the compact heading at 544.
    const float tall_end = draw_block(ctx, painter, t, {kSwitchesMargin, kSwitchesMargin + 18.0f}, 66.0f, "Tall: 47 × 66 points");
    draw_block(ctx, painter, t, {kSwitchesMargin, tall_end + 16.0f}, 36.0f, "Compact: 47 × 36 points");
}

}  // namespace veltrane::tools
