#pragma once
// A tinted message box of one of five kinds: an icon, a title, an optional message, and optional action
// and dismiss buttons. Wide callouts put the icon beside the texts; narrow ones stack them. Keeps no
// state: the caller decides what dismissing or the action does. UI thread.
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class CalloutKind : uint8_t { Neutral = 0, Info = 1, Success = 2, Warning = 3, Danger = 4 };

struct CalloutOptions {
    std::optional<std::string> action_label{};  // none: no action button
    std::optional<std::string> hover_text{};    // tooltip of the whole callout when not empty
    std::string title{};
    std::optional<std::string> message{};       // none or empty: no message
    std::string dismiss_label{};                // accessibility label and tooltip of the dismiss button
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);  // combined with the region's id
    std::optional<IconId> icon{};               // none: the kind's own icon
    CalloutKind kind = CalloutKind::Neutral;
    bool dismissible = false;
};

struct CalloutResult {
    toolkit::Response response;
    bool action_clicked = false;
    bool dismissed = false;
};

// The arrangement of a callout in a given width (inside its frame), in points.
struct CalloutLayout {
    float width = 0.0f;
    float gap = 10.0f;
    float icon_column = 20.0f;
    float dismiss_width = 0.0f;
    float action_width = 0.0f;
    bool inline_action = false;  // the action fits beside the texts; else it gets a row of its own
    bool wide = false;           // the icon beside the texts; else above them
};

// The arrangement for a width, the action label's width at 12 points (none without an action) and the
// dismiss flag.
CalloutLayout callout_layout(float available_width, std::optional<float> action_label_width, bool dismissible);
// The same, measuring the options' action label with the painter's fonts.
CalloutLayout measure_callout(const toolkit::Painter& painter, float available_width, const CalloutOptions& options);

// The kind's tone colour and its icon when the options name none.
toolkit::Color32 callout_tone(CalloutKind kind, const KitTheme& theme);
IconId callout_default_icon(CalloutKind kind);

struct CalloutColours {
    toolkit::Color32 fill;
    toolkit::Color32 stroke;
    friend bool operator==(const CalloutColours&, const CalloutColours&) = default;
};
CalloutColours callout_colours(CalloutKind kind, const KitTheme& theme);

CalloutResult show_callout(toolkit::Ui& region, const CalloutOptions& options);

}  // namespace veltrane::ui_kit
