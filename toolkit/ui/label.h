#pragma once
// Labels: text placed by the region's layout, wrapped at the available width or kept on one line, in the
// body font or a given size and colour, and strong when asked.

#include <optional>
#include <string>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

struct Label {
    explicit Label(std::string t) : text(std::move(t)) {}

    std::string text;
    std::optional<bool> wrap;  // none: the style's wrap setting
    std::optional<float> size;  // points; none: the body font's size
    std::optional<Color32> color;
    bool strong = false;
    Sense sense = Sense::hover();

    Label& wrapped(bool on) { wrap = on; return *this; }
    Label& sized(float points) { size = points; return *this; }
    Label& coloured(Color32 c) { color = c; return *this; }
    Label& made_strong() { strong = true; return *this; }
    Label& sensing(Sense s) { sense = s; return *this; }

    Response show(Ui& ui) const;
};

inline Response label(Ui& ui, std::string text) { return Label{std::move(text)}.show(ui); }

// A horizontal line across a vertical layout (or a vertical one across a horizontal layout), with half
// the spacing either side.
Response separator(Ui& ui);

}  // namespace veltrane::toolkit
