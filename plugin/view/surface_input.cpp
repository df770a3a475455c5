/*
 * Turns one host record at a time into at most one toolkit event, and toolkit cursors back into
 * small numbers for the host. The record's type picks the branch in translate_surface_event, and
 * its raw button, key, text and language numbers are checked before use. The caller owns the
 * SurfaceInputState and passes the same one for successive records, because modifiers and a
 * waiting language live there rather than in the returned event.
 */
#include "plugin/view/surface_input.h"

#include <array>
#include <string>

#include "toolkit/text/utf8.h"

namespace veltrane::plugin {

namespace {

using toolkit::Key;

// Key codes 1 to 35, in order.
constexpr std::array<Key, 35> kSurfaceKeys = {
    Key::ArrowDown, Key::ArrowLeft, Key::ArrowRight, Key::ArrowUp,                          // 1-4
    Key::Escape,    Key::Tab,       Key::Backspace,  Key::Enter,    Key::Space,             // 5-9
    Key::Insert,    Key::Delete,    Key::Home,       Key::End,      Key::PageUp, Key::PageDown,  // 10-15
    Key::Minus,     Key::Equals,    Key::Period,     Key::Comma,                            // 16-19
    Key::Num0,      Key::Num1,      Key::Num2,       Key::Num3,     Key::Num4,              // 20-24
    Key::Num5,      Key::Num6,      Key::Num7,       Key::Num8,     Key::Num9,              // 25-29
    Key::A,         Key::C,         Key::V,          Key::X,        Key::Y,      Key::Z,    // 30-35
};

std::optional<toolkit::PointerButton> surface_button(std::uint32_t index) {
    switch (index) {
        case 0: return toolkit::PointerButton::Primary;
        case 1: return toolkit::PointerButton::Secondary;
        case 2: return toolkit::PointerButton::Middle;
        default: return std::nullopt;
    }
}

// Refuses the surrogate range as well as values past the last code point: 0xD7FF passes, 0xD800 to
// 0xDFFF fail, 0xE000 passes. Surrogates have no valid UTF-8 form.
bool is_unicode_scalar(std::uint32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

}  // namespace

toolkit::Modifiers surface_modifiers(std::uint32_t bits) noexcept {
    toolkit::Modifiers m;
    // Bits above bit 3 are ignored, so 5 gives shift and alt, and so does 0x15.
    m.shift = (bits & 1u) != 0;
    m.ctrl = (bits & 2u) != 0;
    m.alt = (bits & 4u) != 0;
    m.command = (bits & 8u) != 0;
    return m;
}

std::optional<toolkit::Event> translate_surface_event(const SurfaceEvent& record, SurfaceInputState& state) {
    // Must come before the switch: the button, wheel and key branches copy state.modifiers into
    // their events.
    state.modifiers = surface_modifiers(record.modifiers);
    const toolkit::Vec2 pos{record.x, record.y};
    switch (record.type) {
        case kPointerMoved: return toolkit::PointerMovedEvent{pos};
        case kButtonPressed:
        case kButtonReleased: {
            const std::optional<toolkit::PointerButton> button = surface_button(record.argument);
            if (!button) return std::nullopt;
            return toolkit::PointerButtonEvent{pos, *button, record.type == kButtonPressed, state.modifiers};
        }
        case kPointerLeft: return toolkit::PointerGoneEvent{};
        // For a wheel record pos holds the scroll delta in lines, not a place on the surface.
        case kWheel: return toolkit::WheelEvent{toolkit::WheelEvent::Unit::Line, pos, state.modifiers};
        case kKeyPressed:
        case kKeyReleased: {
            // Code 0 has to be refused here, since the unsigned code - 1 below would wrap. Code 30
            // reads index 29, Key::A.
            if (record.code < 1 || record.code > kSurfaceKeys.size()) return std::nullopt;
            toolkit::KeyEvent key;
            key.key = kSurfaceKeys[record.code - 1];
            key.pressed = record.type == kKeyPressed;
            key.modifiers = state.modifiers;
            return key;
        }
        case kText: {
            if (!is_unicode_scalar(record.code)) return std::nullopt;
            toolkit::TextEvent text;
            toolkit::append_utf8(text.text, static_cast<char32_t>(record.code));
            return text;
        }
        case kLanguage:
            // Overwrites any language still waiting, so the last record before a frame wins. A
            // code equal to the list's size is already out of range and becomes 0.
            state.pending_language = record.argument < ui_kit::SUPPORTED_LANGUAGES.size() ? record.argument : 0;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::uint32_t surface_cursor_kind(toolkit::CursorIcon icon) noexcept {
    using toolkit::CursorIcon;
    switch (icon) {
        case CursorIcon::PointingHand: return 1;
        case CursorIcon::Text: return 2;
        case CursorIcon::ResizeVertical:
        case CursorIcon::ResizeNorth:
        case CursorIcon::ResizeSouth: return 3;
        case CursorIcon::ResizeHorizontal:
        case CursorIcon::ResizeEast:
        case CursorIcon::ResizeWest: return 4;
        case CursorIcon::Grab: return 5;
        case CursorIcon::Grabbing: return 6;
        default: return 0;
    }
}

}  // namespace veltrane::plugin
