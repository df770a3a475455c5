#pragma once
// The toolkit button: a text on a framed background that senses clicks and takes focus. It may look
// selected, carry a second text aligned to its right edge (a shortcut, or a submenu's marker), and fills
// the width of a menu it stands in.

#include <optional>
#include <string>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

struct Button {
    explicit Button(std::string label, std::string right = {}) : text(std::move(label)), right_text(std::move(right)) {}

    std::string text;
    std::string right_text;  // after flexible space, at the right edge
    bool selected = false;
    bool frame = true;       // false: only hovered or pressed buttons show their background
    std::optional<Color32> fill;
    Vec2 min_size;

    Response show(Ui& ui) const;
};

inline Response button(Ui& ui, std::string text) { return Button{std::move(text)}.show(ui); }

}  // namespace veltrane::toolkit
