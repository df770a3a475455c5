#pragma once
// The five colours window chrome (the studio title bar) paints with, read from the context's style.

#include "toolkit/context.h"

namespace veltrane::ui_kit {

struct ChromeColours {
    toolkit::Color32 fill;       // the panel fill
    toolkit::Color32 text;       // the override text colour, else the non-interactive text colour
    toolkit::Color32 weak_text;  // the weak text colour (the text colour scaled when none is set)
    toolkit::Color32 accent;     // the selection fill
    toolkit::Color32 border;     // the non-interactive stroke colour
    friend bool operator==(const ChromeColours&, const ChromeColours&) = default;
};

// The five colours of a style; `chrome_colours` reads the context's style, a region's own style is read
// with this.
ChromeColours chrome_colours_of(const toolkit::Style& style);

ChromeColours chrome_colours(toolkit::Context& ctx);

}  // namespace veltrane::ui_kit
