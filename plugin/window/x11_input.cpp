/*
 * Translates X events, one at a time, into calls on PendingInput and a WindowEventEffect that
 * tells the window what else to do. translate_window_event picks the case: button events pass
 * through button_event, which separates wheel notches from real buttons, and key events go to
 * X11Keyboard. The keyboard brings its xkb state in line with the mask carried by each event
 * before it looks up a key or text, and keeps a bitset of held keycodes to recognise repeats.
 * Losing focus must clear that bitset as well as the state in PendingInput.
 */
#include "plugin/window/x11_input.h"

// The XKB protocol header names a field `explicit`, which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>

#include "plugin/window/x11_keys.h"

namespace veltrane::plugin {

namespace {

toolkit::Vec2 position(std::int16_t x, std::int16_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// X numbers the middle button 2 and the right one 3. Buttons 4 to 7 give none here; button_event
// has already taken them as wheel notches.
std::optional<toolkit::PointerButton> pointer_button(xcb_button_t button) {
    switch (button) {
        case 1: return toolkit::PointerButton::Primary;
        case 2: return toolkit::PointerButton::Middle;
        case 3: return toolkit::PointerButton::Secondary;
        case 8: return toolkit::PointerButton::Extra1;
        case 9: return toolkit::PointerButton::Extra2;
        default: return std::nullopt;
    }
}

// Wheel buttons: 4 and 5 up and down, 6 and 7 left and right, one line per notch.
std::optional<toolkit::Vec2> wheel_delta(xcb_button_t button) {
    switch (button) {
        case 4: return toolkit::Vec2{0.0f, 1.0f};
        case 5: return toolkit::Vec2{0.0f, -1.0f};
        case 6: return toolkit::Vec2{1.0f, 0.0f};
        case 7: return toolkit::Vec2{-1.0f, 0.0f};
        default: return std::nullopt;
    }
}

bool any_button_held(const PendingInput& pending) {
    for (int i = 0; i < toolkit::kPointerButtonCount; ++i) {
        if (pending.held(static_cast<toolkit::PointerButton>(i))) return true;
    }
    return false;
}

void button_event(const xcb_button_press_event_t& event, bool pressed, PendingInput& pending,
                  WindowEventEffect& effect) {
    const toolkit::Modifiers modifiers = modifiers_of_state(event.state);
    const toolkit::Vec2 at = position(event.event_x, event.event_y);
    if (const std::optional<toolkit::Vec2> delta = wheel_delta(event.detail)) {
        // X sends a press and a release for each notch. Only the press is queued, so one notch
        // scrolls one line and not two.
        if (pressed) pending.wheel(at, *delta, modifiers);
        return;
    }
    const std::optional<toolkit::PointerButton> button = pointer_button(event.detail);
    if (!button) return;
    // Reached only for real buttons, so scrolling over the window does not ask for the focus.
    effect.take_focus = pressed;
    pending.button(*button, pressed, at, modifiers);
}

}  // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::open(xcb_connection_t* connection) {
    // The extension has to be set up on this connection before the device, keymap and state can be
    // read from it.
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) == 0) {
        return nullptr;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return nullptr;
    // The keymap comes from the server, so the XKB_DEFAULT environment variables of the host
    // process are ignored.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (context == nullptr) return nullptr;
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = keymap != nullptr ? xkb_x11_state_new_from_device(keymap, connection, device) : nullptr;
    // Covers a failed keymap as well as a failed state: the unref functions accept null, so both
    // leave by the same cleanup.
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
        return nullptr;
    }
    const std::uint32_t repeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The reply is awaited but not examined. Without detectable repeat a held key arrives as
    // release and press pairs; each release clears its bit in held_, and key() then reports every
    // press as a new one.
    std::free(xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, repeat, repeat, 0, 0, 0), nullptr));
    return std::unique_ptr<X11Keyboard>(new X11Keyboard(context, keymap, state));
}

X11Keyboard::~X11Keyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Overwrites the xkb state from the event's mask instead of following modifier keys one by one, so
// a modifier released while another window had the focus does not stick. For example, state 0x2011
// gives modifiers 0x11 and group 1.
void X11Keyboard::key(PendingInput& pending, xcb_keycode_t keycode, std::uint16_t state, bool pressed) {
    // The core state carries the eight modifiers in its low byte and the group in bits 13 and 14.
    xkb_state_update_mask(state_, state & 0xffu, 0, 0, 0, 0, (state >> 13) & 3u);
    // Must be read before the next line overwrites the bit. A keycode has eight bits, so it always
    // fits the 256 entries.
    const bool repeat = pressed && held_[keycode];
    held_[keycode] = pressed;

    // Invalid for a keycode the keymap does not know or that has no layouts; the count then stays
    // 0 and syms is not read.
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
    const xkb_keysym_t* syms = nullptr;
    // Level 0 ignores Shift: on a US layout Shift+1 is still looked up as the keysym 1, with shift
    // reported in the modifiers, while the text below comes out as "!".
    const int count = layout == XKB_LAYOUT_INVALID
                          ? 0
                          : xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms);
    const toolkit::Modifiers modifiers = modifiers_of_state(state);
    if (count > 0) {
        if (const std::optional<toolkit::Key> key = key_for_keysym(syms[0])) {
            pending.key(*key, pressed, repeat, modifiers);
        }
    }
    if (!pressed) return;
    std::array<char, 64> text{};
    const int length = xkb_state_key_get_utf8(state_, keycode, text.data(), text.size());
    // The returned length leaves out the terminating zero and may exceed the buffer when the text
    // was cut. At most 63 bytes are therefore accepted, and a longer text is dropped whole instead
    // of being passed on broken.
    if (length > 0 && static_cast<std::size_t>(length) < text.size()) {
        pending.text(std::string_view(text.data(), static_cast<std::size_t>(length)));
    }
}

WindowEventEffect translate_window_event(const xcb_generic_event_t& event, xcb_window_t window,
                                         PendingInput& pending, X11Keyboard* keyboard) {
    WindowEventEffect effect;
    // The top bit marks events sent by another client with SendEvent; masking it off handles them
    // like the server's own.
    switch (event.response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            // Press and release share one structure in xcb, so the same cast serves both.
            const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
            if (keyboard != nullptr) keyboard->key(pending, key.detail, key.state, (event.response_type & 0x7f) == XCB_KEY_PRESS);
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            button_event(reinterpret_cast<const xcb_button_press_event_t&>(event),
                         (event.response_type & 0x7f) == XCB_BUTTON_PRESS, pending, effect);
            break;
        case XCB_MOTION_NOTIFY: {
            const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
            pending.pointer_moved(position(motion.event_x, motion.event_y), modifiers_of_state(motion.state));
            break;
        }
        case XCB_LEAVE_NOTIFY: {
            const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
            // The pointer only moved into a child window and is still inside this one.
            if (leave.detail == XCB_NOTIFY_DETAIL_INFERIOR) break;
            // Another client grabbed the pointer while a button was held: its release will not come here.
            if (leave.mode == XCB_NOTIFY_MODE_GRAB && any_button_held(pending)) {
                pending.release_all_buttons();
            } else {
                // release_all_buttons ends with a pointer-gone event of its own, so either branch
                // reports the pointer gone once.
                pending.pointer_gone();
            }
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
            // This detail concerns the pointer's position while the focus is elsewhere; the window
            // itself neither gained nor lost it.
            if (focus.detail == XCB_NOTIFY_DETAIL_POINTER) break;
            const bool focused = (event.response_type & 0x7f) == XCB_FOCUS_IN;
            // If the bits stayed set, the first press of such a key after the focus returns would
            // be marked as a repeat.
            if (!focused && keyboard != nullptr) keyboard->forget_held_keys();
            pending.focus_changed(focused);
            break;
        }
        case XCB_EXPOSE:
            // count tells how many Expose events still follow, so a series of three asks for one
            // repaint, at the last.
            effect.repaint = reinterpret_cast<const xcb_expose_event_t&>(event).count == 0;
            effect.seen = true;
            break;
        case XCB_VISIBILITY_NOTIFY: {
            // Sent when the window becomes viewable or its covering changes; never when an ancestor is unmapped.
            const auto& visibility = reinterpret_cast<const xcb_visibility_notify_event_t&>(event);
            // A partly covered window still counts as seen. For another window's event, seen stays
            // empty, which means no change.
            if (visibility.window == window) effect.seen = visibility.state != XCB_VISIBILITY_FULLY_OBSCURED;
            break;
        }
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window == window) effect.seen = true;
            break;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window == window) effect.seen = false;
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window == window) effect.configured = std::pair{configure.width, configure.height};
            break;
        }
        case XCB_DESTROY_NOTIFY:
            effect.destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
            break;
        default: break;  // errors of requests nobody waits for, and events the editor has no use for
    }
    return effect;
}

}  // namespace veltrane::plugin
