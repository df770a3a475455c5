#pragma once
// The input an editor window gathers between two ticks, in the toolkit's events, with what the window must
// remember across ticks: the buttons held, the modifiers, the last pointer position and the focus. The queue
// is bounded: a window that is not being drawn cannot grow it without limit. Platform-neutral; the window
// layer feeds it from its own events.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "toolkit/input/event.h"
#include "toolkit/input/raw_input.h"

namespace veltrane::plugin {

inline constexpr std::size_t kPendingInputCapacity = 512;

class PendingInput {
public:
    void pointer_moved(toolkit::Vec2 position, toolkit::Modifiers modifiers);
    // A pointer-moved event at `position`, then the press or release; a press of a button already held and a
    // release of one not held are still passed on, so the toolkit sees what the window saw.
    void button(toolkit::PointerButton button, bool pressed, toolkit::Vec2 position, toolkit::Modifiers modifiers);
    // A pointer-moved event at `position`, then a wheel event of `delta` lines.
    void wheel(toolkit::Vec2 position, toolkit::Vec2 delta, toolkit::Modifiers modifiers);
    void key(toolkit::Key key, bool pressed, bool repeat, toolkit::Modifiers modifiers);
    // One text event per character of the UTF-8 `text`; control characters (below 32, 127 to 159) are left
    // out and bytes that are not UTF-8 become U+FFFD.
    void text(std::string_view text);
    void pointer_gone();
    // A release of every held button (primary, secondary, middle, extra 1, extra 2) at the last pointer
    // position, then a pointer-gone event.
    void release_all_buttons();
    // Losing focus also releases all buttons and clears the modifiers.
    void focus_changed(bool focused);

    // Takes every queued event (the queue is left empty) into one frame's input of `width` x `height`
    // physical pixels at `scale` pixels per point: pointer and button positions become points.
    toolkit::RawInput take_frame_input(std::uint32_t width, std::uint32_t height, float scale, double time);

    const std::vector<toolkit::Event>& events() const noexcept { return events_; }
    toolkit::Vec2 last_pointer_position() const noexcept { return last_pointer_; }
    toolkit::Modifiers modifiers() const noexcept { return modifiers_; }
    bool focused() const noexcept { return focused_; }
    bool held(toolkit::PointerButton button) const noexcept { return pressed_[static_cast<std::size_t>(button)]; }

private:
    // Before adding up to `count` events: when the queue would pass its capacity, it is emptied, all
    // buttons released and a focus-lost event queued (then focus-gained while focused), so the toolkit drops
    // the pointer and key state the lost events would have changed.
    void make_room(std::size_t count);
    void release_buttons_unchecked();

    std::vector<toolkit::Event> events_;
    toolkit::Vec2 last_pointer_;
    std::array<bool, toolkit::kPointerButtonCount> pressed_{};
    toolkit::Modifiers modifiers_;
    bool focused_ = false;
};

}  // namespace veltrane::plugin
