#pragma once
// The modal layer: a backdrop area over the whole screen that keeps pointer input and keyboard focus
// from everything beneath and senses clicks and drags itself, and the modal's content area centred above
// it, both on the foreground order. A modal that appears goes on top of the others and closes the popups
// open beneath it; popups opened from inside it lie above it. Focus moves into the modal when it opens and
// returns to the widget that had it when it closes. Only the topmost modal reports Escape (while no popup
// is open) and backdrop clicks as a request to close. The presses stay in the input.

#include <utility>

#include "toolkit/ui/area.h"
#include "toolkit/ui/frame.h"

namespace veltrane::toolkit {

template <typename R>
struct ModalOutput {
    R inner;
    Response backdrop;
    bool is_topmost = false;
    bool should_close = false;  // topmost, and Escape (no popup open) or a click on the backdrop
};

namespace modal_detail {
Response show_backdrop(Context& ctx, WidgetId id, Color32 colour);
bool is_topmost(Context& ctx, WidgetId id);
bool should_close(Context& ctx, const Response& backdrop);
Area content_area(Context& ctx, WidgetId id, Vec2 offset);
}  // namespace modal_detail

struct Modal {
    explicit Modal(WidgetId modal_id) : id(modal_id) {}

    WidgetId id;
    Color32 backdrop_color = Color32::from_premultiplied(0, 0, 0, 128);
    std::optional<Frame> frame;  // none: the style's window frame
    Vec2 offset;                 // the content's centre from the screen's (an entrance that rises into place)

    template <typename F>
    auto show(Context& ctx, F&& content) {
        const Response backdrop = modal_detail::show_backdrop(ctx, id, backdrop_color);
        Area area = modal_detail::content_area(ctx, id, offset);
        auto out = area.show(ctx, [&](Ui& ui) { return frame.value_or(Frame::window(ui.style())).show(ui, content).second; });
        const bool topmost = modal_detail::is_topmost(ctx, id);
        return ModalOutput<decltype(out.inner)>{std::move(out.inner), backdrop, topmost,
                                                topmost && modal_detail::should_close(ctx, backdrop)};
    }
};

}  // namespace veltrane::toolkit
