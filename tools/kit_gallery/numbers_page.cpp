#include "tools/kit_gallery/numbers_page.h"

#include <string>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/value_editor_fake.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kLeft = 24.0f;
constexpr float kEditorWidth = 180.0f;
constexpr float kEditorHeight = 30.0f;
constexpr float kColumn = 220.0f;

struct EditorCase {
    const char* caption;
    float value;
    ValueEditorStage stage{};
    bool disabled = false;
    std::optional<unsigned> decimals = 2;
    std::string suffix{};
};

void draw_value_editors(Context& ctx, const Painter& painter, float top) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const FontId caption{11.0f, proportional_family()};
    ui_kit::paint_text(painter, {kLeft, top}, Align2::left_top(), "Value editors", FontId{13.5f, proportional_family()},
                       theme.text);
    const EditorCase cases[] = {
        {"at rest", 0.5f, {}},
        {"increase hovered", 0.5f, {.increase_hovered = true}},
        {"focused", 0.25f, {.focused = true}},
        {"at the minimum, hovered", 0.0f, {.decrease_hovered = true}},
        {"disabled region, focused", 0.75f, {.focused = true}, true},
        {"suffix", 12.0f, {}, false, 1, "dB"},
    };
    Ui root(ctx, UiOptions::at(Rect{{0.0f, 0.0f}, {1180.0f, 760.0f}}));
    int index = 0;
    for (const EditorCase& c : cases) {
        const Vec2 at{kLeft + static_cast<float>(index % 4) * kColumn, top + 30.0f + static_cast<float>(index / 4) * 70.0f};
        ui_kit::paint_text(painter, at, Align2::left_top(), c.caption, caption, theme.text_muted);
        float value = c.value;
        ui_kit::NumberFieldSpec spec{.value = value, .decimals = c.decimals, .suffix = c.suffix, .speed = 0.05,
                                     .stepper_minimum = 0.0f, .stepper_maximum = c.suffix.empty() ? 1.0f : 24.0f};
        if (!c.suffix.empty()) spec.suffix = " " + c.suffix;
        const Rect frame = Rect::from_min_size({at.x, at.y + 18.0f}, {kEditorWidth, kEditorHeight});
        Ui region = root.child(frame, Layout::left_to_right(), c.caption);
        if (c.disabled) region.disable();
        show_value_editor(region, frame, spec, WidgetId::from_text(c.caption), 0.1f, c.stage);
        ++index;
    }
}

}  // namespace

void draw_numbers_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    draw_value_editors(ctx, painter, 18.0f);
}

}  // namespace veltrane::tools
