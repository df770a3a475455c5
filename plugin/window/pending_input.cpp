/*
 * Queues window events in physical pixels until a frame takes them, and remembers the last pointer
 * position, held buttons, modifiers and focus across frames. Methods that add events reserve room
 * first; when the queue would overflow, it is replaced by events that bring the receiver back to a
 * known state. Taking the input empties the queue and converts positions to points, while the
 * remembered state stays.
 */
#include "plugin/window/pending_input.h"

#include "base/unicode_text.h"

namespace veltrane::plugin {

namespace {

constexpr char32_t kUnknownCharacter = 0xFFFD;


// Sets the order in which held buttons are released, and its size is what the room reservations
// below count on. A button missing here would never be released by them.
constexpr std::array kButtonOrder{toolkit::PointerButton::Primary, toolkit::PointerButton::Secondary,
                                  toolkit::PointerButton::Middle, toolkit::PointerButton::Extra1,
                                  toolkit::PointerButton::Extra2};

toolkit::Vec2 to_points(toolkit::Vec2 physical, float scale) { return {physical.x / scale, physical.y / scale}; }

}  // namespace

// Dropped events may include releases, so held buttons are released explicitly. Keys are not
// tracked here, so a loss of focus stands in for them, followed by a regain if the window has
// focus.
void PendingInput::make_room(std::size_t count) {
    if (events_.size() + count <= kPendingInputCapacity) return;
    events_.clear();
    release_buttons_unchecked();
    events_.push_back(toolkit::WindowFocusEvent{false});
    if (focused_) events_.push_back(toolkit::WindowFocusEvent{true});
}

void PendingInput::pointer_moved(toolkit::Vec2 position, toolkit::Modifiers modifiers) {
    make_room(1);
    last_pointer_ = position;
    modifiers_ = modifiers;
    events_.push_back(toolkit::PointerMovedEvent{position});
}

void PendingInput::button(toolkit::PointerButton button, bool pressed, toolkit::Vec2 position,
                          toolkit::Modifiers modifiers) {
    // Room is made before the press is recorded; otherwise an overflow would release the very
    // button now being pressed.
    make_room(2);
    pressed_[static_cast<std::size_t>(button)] = pressed;
    last_pointer_ = position;
    modifiers_ = modifiers;
    events_.push_back(toolkit::PointerMovedEvent{position});
    events_.push_back(toolkit::PointerButtonEvent{position, button, pressed, modifiers});
}

void PendingInput::wheel(toolkit::Vec2 position, toolkit::Vec2 delta, toolkit::Modifiers modifiers) {
    make_room(2);
    last_pointer_ = position;
    modifiers_ = modifiers;
    events_.push_back(toolkit::PointerMovedEvent{position});
    events_.push_back(toolkit::WheelEvent{toolkit::WheelEvent::Unit::Line, delta, modifiers});
}

void PendingInput::key(toolkit::Key key, bool pressed, bool repeat, toolkit::Modifiers modifiers) {
    make_room(1);
    modifiers_ = modifiers;
    // A release is never marked as a repeat, whatever the caller passes.
    events_.push_back(toolkit::KeyEvent{key, std::nullopt, pressed, pressed && repeat, modifiers});
}

void PendingInput::text(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = next_code_point(text, at);
        // Ill-formed input becomes U+FFFD instead of ending the text, so the characters after it
        // still arrive, each as its own event.
        if (c == kIllFormed) c = kUnknownCharacter;
        if (is_control_character(c)) continue;
        make_room(2);
        std::string one;
        append_code_point(one, c);
        events_.push_back(toolkit::TextEvent{std::move(one)});
    }
}

void PendingInput::pointer_gone() {
    make_room(1);
    events_.push_back(toolkit::PointerGoneEvent{});
}

void PendingInput::release_all_buttons() {
    // At most five releases plus the pointer-gone event, so six.
    make_room(kButtonOrder.size() + 1);
    release_buttons_unchecked();
}

// Makes no room itself, because make_room calls it and would recurse. Callers reserve the space
// first.
void PendingInput::release_buttons_unchecked() {
    for (toolkit::PointerButton button : kButtonOrder) {
        bool& held = pressed_[static_cast<std::size_t>(button)];
        if (!held) continue;
        // Cleared as the release is queued, so a second call does not release the same button
        // again.
        held = false;
        events_.push_back(toolkit::PointerButtonEvent{last_pointer_, button, false, modifiers_});
    }
    events_.push_back(toolkit::PointerGoneEvent{});
}

void PendingInput::focus_changed(bool focused) {
    make_room(kButtonOrder.size() + 2);
    focused_ = focused;
    if (!focused) {
        // Runs before the modifiers are cleared, so the releases still carry those that were held.
        // With the focus event last, at most seven events are added.
        release_buttons_unchecked();
        modifiers_ = {};
    }
    events_.push_back(toolkit::WindowFocusEvent{focused});
}

toolkit::RawInput PendingInput::take_frame_input(std::uint32_t width, std::uint32_t height, float scale,
                                                 double time) {
    toolkit::RawInput input;
    input.events = std::move(events_);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly before reuse.
    events_.clear();
    for (toolkit::Event& event : input.events) {
        if (auto* moved = std::get_if<toolkit::PointerMovedEvent>(&event)) moved->pos = to_points(moved->pos, scale);
        if (auto* button = std::get_if<toolkit::PointerButtonEvent>(&event)) {
            button->pos = to_points(button->pos, scale);
        }
    }
    // The scale must be finite and above zero, as collect_window_input checks. A client of 800 x
    // 600 pixels at scale 2 gives a screen of 400 x 300 points.
    const toolkit::Rect screen{{0.0f, 0.0f}, {width / scale, height / scale}};
    input.time = time;
    input.screen_rect = screen;
    input.modifiers = modifiers_;
    input.viewport.native_pixels_per_point = scale;
    input.viewport.inner_rect = screen;
    input.viewport.focused = focused_;
    return input;
}

}  // namespace veltrane::plugin
