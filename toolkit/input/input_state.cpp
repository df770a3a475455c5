/*
 * Carries input from one pass to the next. A new frame starts as a copy of the previous state with
 * its per-frame parts cleared, then folds the raw events in order into held keys, buttons and
 * pointer facts. Key press queries and removals work on the stored event list alone, so taking a
 * press leaves the held state as it was.
 */
#include "toolkit/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace veltrane::toolkit {
namespace {

// Frame steps are taken at face value up to this; longer gaps (a stalled window) count as this.
constexpr float kMaxFrameStep = 0.25f;

}  // namespace

InputState InputState::next_frame(const RawInput& raw) const {
    InputState next = for_extra_pass();
    const double step = raw.time - time_;
    // A clock that stands still, runs backwards or gives NaN yields 0, so the step stays within 0
    // to 0.25.
    next.dt_ = std::isfinite(step) && step > 0.0 ? static_cast<float>(std::min<double>(step, kMaxFrameStep)) : 0.0f;
    next.time_ = raw.time;
    next.screen_rect_ = raw.screen_rect;
    next.viewport_ = raw.viewport;
    next.modifiers_ = raw.modifiers;
    // A press that ended last frame has no origin any more.
    if (!next.pointer_.any_down()) next.pointer_.press_origin.reset();
    // Runs after the origin is cleared and the viewport copied, so that a press here sets a fresh
    // origin and a focus event overrides the raw viewport. A press and release in the same frame
    // leave the origin readable until the next frame.
    for (const Event& event : raw.events) next.apply(event);
    next.events_ = raw.events;
    return next;
}

InputState InputState::for_extra_pass() const {
    InputState extra = *this;
    extra.events_.clear();
    extra.pointer_.delta = {};
    extra.pointer_.pressed_this_frame.reset();
    extra.pointer_.released_this_frame.reset();
    return extra;
}

void InputState::apply(const Event& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        keys_down_[static_cast<size_t>(key->key)] = key->pressed;
    } else if (const auto* moved = std::get_if<PointerMovedEvent>(&event)) {
        // Steps add up, so 5 right and 5 back leave a delta of zero. The first position after the
        // pointer was gone has nothing to be measured from and adds nothing.
        if (pointer_.latest_pos) pointer_.delta = pointer_.delta + (moved->pos - *pointer_.latest_pos);
        pointer_.latest_pos = moved->pos;
    } else if (const auto* button = std::get_if<PointerButtonEvent>(&event)) {
        const auto index = static_cast<size_t>(button->button);
        pointer_.latest_pos = button->pos;
        pointer_.down[index] = button->pressed;
        if (button->pressed) {
            pointer_.pressed_this_frame[index] = true;
            pointer_.press_origin = button->pos;
        } else {
            pointer_.released_this_frame[index] = true;
        }
    } else if (std::holds_alternative<PointerGoneEvent>(event)) {
        pointer_.latest_pos.reset();
    } else if (const auto* focus = std::get_if<WindowFocusEvent>(&event)) {
        viewport_.focused = focus->focused;
        // Releases that happen while another window has the keyboard never arrive.
        if (!focus->focused) keys_down_.reset();
    }
}

bool InputState::key_pressed(Key key) const {
    return std::any_of(events_.begin(), events_.end(), [key](const Event& event) {
        const auto* k = std::get_if<KeyEvent>(&event);
        return k != nullptr && k->pressed && k->key == key;
    });
}

size_t InputState::consume_key(Modifiers modifiers, Key key) {
    const auto before = events_.size();
    // Releases of the key stay in the list, as do presses whose modifiers differ.
    std::erase_if(events_, [&](const Event& event) {
        const auto* k = std::get_if<KeyEvent>(&event);
        return k != nullptr && k->pressed && k->key == key && k->modifiers.matches_logically(modifiers);
    });
    return before - events_.size();
}

std::vector<Event> InputState::remove_events(const std::function<bool(const Event&)>& select) {
    std::vector<Event> removed;
    std::vector<Event> kept;
    kept.reserve(events_.size());
    // The predicate sees each event once, before it is moved out, and both lists keep the original
    // order.
    for (Event& event : events_) (select(event) ? removed : kept).push_back(std::move(event));
    events_ = std::move(kept);
    return removed;
}

}  // namespace veltrane::toolkit
