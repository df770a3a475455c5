#pragma once
// What a widget wants to know of the pointer and the keyboard.

namespace veltrane::toolkit {

struct Sense {
    bool click = false;
    bool drag = false;
    bool focusable = false;  // takes keyboard focus (Tab order, arrow moves)

    static constexpr Sense hover() { return {}; }
    static constexpr Sense focusable_only() { return {false, false, true}; }
    static constexpr Sense clicks() { return {true, false, true}; }
    static constexpr Sense drags() { return {false, true, true}; }
    static constexpr Sense click_and_drag() { return {true, true, true}; }

    constexpr bool interactive() const { return click || drag; }
    constexpr Sense plus(Sense other) const {
        return {click || other.click, drag || other.drag, focusable || other.focusable};
    }
    friend constexpr bool operator==(Sense, Sense) = default;
};

}  // namespace veltrane::toolkit
