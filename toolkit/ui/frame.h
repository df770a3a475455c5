#pragma once
// A frame: a background behind a region's content, with inner and outer margins, fill, stroke, corner
// radii and a shadow. The content runs in a child region; the frame is sized to what it used and lies
// beneath it.

#include <utility>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

struct Frame {
    Margin inner_margin;
    Margin outer_margin;
    CornerRadius corner_radius;
    Shadow shadow;
    Color32 fill;
    Stroke stroke;

    static Frame none() { return {}; }
    static Frame group(const Style& style);
    static Frame window(const Style& style);
    static Frame popup(const Style& style);
    static Frame menu(const Style& style);
    static Frame panel(const Style& style);

    // The painted rect for a content rect: the inner margin around it.
    Rect frame_rect(const Rect& content_rect) const;
    // Frame and outer margins around a content rect.
    Rect outer_rect(const Rect& content_rect) const;
    // The content's maximum rect inside an outer rect.
    Rect content_max_rect(const Rect& outer) const;

    // Runs `content` in a child region of `ui` inside the frame. Returns the frame's response (hover only,
    // over the painted rect) and what the content returned.
    template <typename F>
    auto show(Ui& ui, F&& content) const {
        const Slots slots = reserve(ui);
        Ui inner = ui.child(content_max_rect(ui.available_rect()), ui.layout());
        auto result = run_content(content, inner);
        Response response = finish(ui, slots, inner.min_rect());
        return std::make_pair(response, std::move(result));
    }

private:
    struct Slots {
        Painter painter;
        ShapeSlot shadow;
        ShapeSlot body;
    };
    Slots reserve(Ui& ui) const;
    Response finish(Ui& ui, const Slots& slots, const Rect& used) const;
};

}  // namespace veltrane::toolkit
