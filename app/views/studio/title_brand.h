#pragma once
// The product signature at the left of the program's own title bar: the product mark, the product name in
// the brand colour and an optional tag after a small dot, squeezed into the width the bar leaves beside its
// menu titles. Clicking it is the caller's business (the response says so). Built by the caller each frame;
// nothing is kept between frames. UI thread.
#include <optional>
#include <span>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/chrome_colours.h"

namespace veltrane {

struct TitleBrand {
    std::optional<toolkit::FontId> font;  // none: 14-point proportional (13 when compact)
    toolkit::Color32 colour;              // the name's colour while neither hovered nor focused
    std::string title;
    std::string hover_text;  // tooltip and accessible name
    std::string tag;         // empty: none
    float reserved = 0.0f;   // points kept free after the brand for the rest of the bar
    bool compact = false;    // 13-point name and 12-point tag by default (else 14 and 13)
};

// The brand with its font and name colour set.
TitleBrand with_brand_style(TitleBrand brand, const toolkit::FontId& font, toolkit::Color32 colour);

// The five chrome colours of the region's own style (the brand draws with its text and weak text).
ui_kit::ChromeColours visual_text_colours(const toolkit::Ui& region);

// Allocates the brand, 28 points high, as wide as the name and tag need but at most the available width
// less `reserved` and the item spacing; a name with less than 48 points of room leaves only the mark in 32
// points. Returns the brand's response: read its click.
toolkit::Response show_title_brand(toolkit::Ui& region, const TitleBrand& brand);

// The program's own brand: "Veltrane" in #FFC979, in "barlow" at 19 points when that family is
// registered, else in the heading font at 14; "About Veltrane" in the active language as its hover text;
// compact; reserving the width the title bar's `menu_titles` take (each title's width in the button font,
// plus 14, one point between titles) and 18 more.
TitleBrand application_title_brand(const toolkit::Ui& region, std::span<const std::string> menu_titles);

}  // namespace veltrane
