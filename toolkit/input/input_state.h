#pragma once
// The input of one pass: the frame's events (from which widgets take key presses), held keys and
// buttons, and the pointer facts of the frame.

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/input/event.h"
#include "toolkit/input/raw_input.h"

namespace veltrane::toolkit {

struct PointerState {
    std::optional<Vec2> latest_pos;   // none while the pointer is outside the window
    std::optional<Vec2> press_origin; // where the current (or this frame's) press started
    Vec2 delta;                       // movement this frame
    std::bitset<kPointerButtonCount> down;
    std::bitset<kPointerButtonCount> pressed_this_frame;
    std::bitset<kPointerButtonCount> released_this_frame;

    bool moved_this_frame() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool button_down(PointerButton b) const { return down[static_cast<size_t>(b)]; }
    bool button_pressed(PointerButton b) const { return pressed_this_frame[static_cast<size_t>(b)]; }
    bool button_released(PointerButton b) const { return released_this_frame[static_cast<size_t>(b)]; }
    bool primary_pressed() const { return button_pressed(PointerButton::Primary); }
    bool primary_released() const { return button_released(PointerButton::Primary); }
    bool secondary_pressed() const { return button_pressed(PointerButton::Secondary); }
    bool secondary_released() const { return button_released(PointerButton::Secondary); }
    bool any_down() const { return down.any(); }
};

class InputState {
public:
    // The state a frame starts from: what was held at the end of the previous frame.
    InputState() = default;

    // The input of a frame's first pass: this state carried over, advanced by the frame's events.
    InputState next_frame(const RawInput& raw) const;
    // The input of an extra pass: the same time, screen, modifiers, held keys and buttons and pointer
    // position, but no events and none of their per-frame effects.
    InputState for_extra_pass() const;

    double time() const { return time_; }
    float unstable_dt() const { return dt_; }  // seconds since the previous frame
    const Rect& screen_rect() const { return screen_rect_; }
    const ViewportInfo& viewport() const { return viewport_; }
    Modifiers modifiers() const { return modifiers_; }
    bool focused() const { return viewport_.focused; }
    const PointerState& pointer() const { return pointer_; }
    const std::vector<Event>& events() const { return events_; }

    bool key_down(Key key) const { return keys_down_[static_cast<size_t>(key)]; }
    // Whether the events hold a press (first or repeat) of the key, whatever the modifiers.
    bool key_pressed(Key key) const;

    // Takes every press of the key whose modifiers match `modifiers` logically; returns how many were
    // taken. Taken presses are invisible to every later reader of this pass.
    size_t consume_key(Modifiers modifiers, Key key);
    // Takes every event the predicate selects and returns them in order (key events keep their repeat
    // flags).
    std::vector<Event> remove_events(const std::function<bool(const Event&)>& select);

private:
    void apply(const Event& event);

    double time_ = 0.0;
    float dt_ = 0.0f;
    Rect screen_rect_;
    ViewportInfo viewport_;
    Modifiers modifiers_;
    PointerState pointer_;
    std::bitset<kKeyCount> keys_down_;
    std::vector<Event> events_;
};

}  // namespace veltrane::toolkit
