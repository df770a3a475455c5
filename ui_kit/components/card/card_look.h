#pragma once
// How a card looks, apart from drawing it: its fill and stroke for a state, its inner margins, its drop
// shadow, and the light edge, selection halo and extra outline painted over its frame.
#include <cstdint>
#include <optional>

#include "toolkit/paint/painter.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class CardPadding : uint8_t { Small = 0, Medium = 1, Large = 2 };

struct CardColours {
    toolkit::Color32 fill;
    toolkit::Color32 stroke;
    friend bool operator==(const CardColours&, const CardColours&) = default;
};

// The fill and stroke at hover amount `hover` (0 at rest, 1 fully hovered). A selected card's colours
// are final; otherwise an unbordered card's stroke is byte-scaled by the hover amount, so it shows only
// while hovered.
CardColours card_colours(const KitTheme& theme, bool raised, bool bordered, bool selected, float hover);

// Inner margins by padding and density.
toolkit::Margin card_padding(CardPadding padding, bool comfortable);

// The drop shadow of a raised card.
toolkit::Shadow card_shadow(bool dark);

// Over a card's frame, in this order: the inner highlight (raised cards, and every card in the dark
// theme), the selection halo, and the extra outline dimmed to 42 % (dark) or 34 % (light). Nothing when
// rect lies outside the painter's clip.
void paint_card_overlay(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::CornerRadius radius,
                        const KitTheme& theme, bool raised, bool selected, std::optional<toolkit::Color32> outline);

}  // namespace veltrane::ui_kit
