#pragma once
// What a kit button holds and how wide it is: the caller's description of one button, the widths of its
// parts, and the label and shortcut texts laid out for painting. Views and menu rows size buttons with
// these before drawing them. Keeps no state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/text/text_layout.h"
#include "toolkit/style/style.h"
#include "toolkit/ui/sense.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/shortcut_label.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/controls/control_metrics.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

// The small status dot before a button's content.
enum class ButtonDot : uint8_t { DotMuted = 0, DotAccent = 1, DotSuccess = 2, DotWarning = 3, DotDanger = 4, None = 5 };

// Filled by the caller each frame.
struct ButtonSpec {
    std::optional<toolkit::FontId> font;          // none: the button text family at the size's label size
    std::optional<toolkit::Color32> icon_colour;  // the leading icon's; none: the content colour
    std::optional<toolkit::Color32> tint;         // Secondary and Ghost only: the sunken tinted look
    std::string label;                            // may be empty
    float min_width = 0.0f;
    std::optional<KeyShortcut> shortcut;  // hint at the right in 11-point text
    bool selected = false;
    bool fill_width = false;  // take the whole available width
    ControlSize size = ControlSize::Medium;
    ControlStyle style = ControlStyle::Secondary;
    ButtonDot dot = ButtonDot::None;
    std::optional<IconId> leading_icon;
    std::optional<IconId> trailing_icon;
    toolkit::Sense sense = toolkit::Sense::clicks();
};

// Which parts a button has and how wide its texts are.
struct ButtonParts {
    bool has_label = false;
    bool has_dot = false;
    bool has_leading_icon = false;
    bool has_trailing_icon = false;
    bool has_shortcut = false;
    float label_width = 0.0f;
    float shortcut_width = 0.0f;  // the hint text alone
};

struct ButtonWidths {
    float dot = 0.0f;
    float leading_icon = 0.0f;   // the icon box and, with a label, the gap after it
    float trailing_icon = 0.0f;  // the icon box and, with a label, the gap before it
    float shortcut = 0.0f;       // the hint text and its gap
    float left_padding = 0.0f;
    float right_padding = 0.0f;
    float content = 0.0f;
    float width = 0.0f;   // the whole button
    float height = 0.0f;
};

// Points between a dot or icon and the label, and between the label and the shortcut hint.
inline constexpr float kButtonDotWidth = 13.0f;
inline constexpr float kButtonIconGap = 6.5f;
inline constexpr float kButtonShortcutGap = 12.0f;

// The widths of a button of these parts in the metrics. With `fill_width` the button takes the region's
// available width (at least the height; the height alone when that width is not a number); otherwise its
// content and paddings, at least `min_width` and the height (max(height, min_width) when the sum is not a
// number).
ButtonWidths measure_button(const toolkit::Ui& region, const ButtonParts& parts, const ControlMetrics& metrics,
                            float min_width, bool fill_width);

struct ButtonLayout {
    std::shared_ptr<const toolkit::Galley> label;
    std::shared_ptr<const toolkit::Galley> shortcut;  // none without a shortcut
    ControlMetrics metrics;
    ButtonWidths widths;
};

// The label font of a spec: its own, or the region's button text family at the size's label text size.
toolkit::FontId button_font(const ButtonSpec& spec, const toolkit::Ui& region, const ControlMetrics& metrics);

// Lays out the label and the shortcut hint in `content_colour` and measures the button.
ButtonLayout button_layout(const ButtonSpec& spec, const toolkit::Ui& region, const KitTheme& theme,
                           toolkit::Color32 content_colour);

}  // namespace veltrane::ui_kit
