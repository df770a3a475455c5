#pragma once
// One large action card of a choice (the start screen's "Open audio"): a 56-point rounded card with an icon
// tile, its label (and an optional smaller description) and a chevron that slides in on hover. Keeps only
// its hover fade under its id. UI thread.
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct StartAction {
    std::optional<std::string_view> description;  // a second, smaller line
    std::string_view key;                         // what a click reports
    std::string_view label;
    IconId icon = IconId::Home;  // the card's glyph
    bool emphasis = false;  // the primary card: an accent icon tile
};

// The card's colours at hover amount t (0..1).
struct ActionCardColours {
    toolkit::Color32 fill;
    toolkit::Color32 outline;
    toolkit::Color32 tile_fill;
    toolkit::Color32 tile_outline;  // transparent: none
    toolkit::Color32 glyph;
    toolkit::Color32 chevron;
    friend bool operator==(const ActionCardColours&, const ActionCardColours&) = default;
};
ActionCardColours action_card_colours(const KitTheme& theme, bool emphasis, float t, bool pressed);

// Allocates `width` × 56 points under `id` and draws the card; true when it was clicked (by the pointer or
// the keyboard) this frame.
bool action_card(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, const StartAction& action,
                 float width);

}  // namespace veltrane::ui_kit
