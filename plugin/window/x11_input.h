#pragma once
// Turns the events of the editor's X11 window into pending toolkit input: keys by the keysym of the key's
// unshifted level, text from the key's UTF-8, buttons, wheel notches, leaving, focus and grabs.

#include <xcb/xcb.h>

#include <bitset>
#include <memory>
#include <optional>
#include <utility>

#include "plugin/window/pending_input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace veltrane::plugin {

// The core keyboard's keymap and state as xkbcommon reads them from the server. Asks the server for
// detectable auto-repeat, so a held key gives presses without releases in between.
class X11Keyboard {
public:
    // None when the server has no XKB extension or the keymap cannot be read: keys and text are then left
    // out, pointer input still arrives.
    static std::unique_ptr<X11Keyboard> open(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // A key press or release with the event's modifier state; text only for presses.
    void key(PendingInput& pending, xcb_keycode_t keycode, std::uint16_t state, bool pressed);
    // Keys held when focus goes are forgotten: their releases go to another window.
    void forget_held_keys() { held_.reset(); }

private:
    X11Keyboard(xkb_context* context, xkb_keymap* keymap, xkb_state* state)
        : context_(context), keymap_(keymap), state_(state) {}

    xkb_context* context_;
    xkb_keymap* keymap_;
    xkb_state* state_;
    std::bitset<256> held_;
};

// What the window must do after an event beyond queueing input.
struct WindowEventEffect {
    bool repaint = false;              // an Expose ended: show the last frame again
    bool take_focus = false;           // a button press: the window asks for the input focus
    bool destroyed = false;            // the window is gone (its parent was destroyed)
    std::optional<std::pair<std::uint16_t, std::uint16_t>> configured;  // the server's new window size
    // The window was unmapped or became fully obscured (false), or was mapped, exposed or uncovered (true).
    std::optional<bool> seen;
};

// Queues the toolkit events of one X event of `window` into `pending`; `keyboard` may be null.
WindowEventEffect translate_window_event(const xcb_generic_event_t& event, xcb_window_t window,
                                         PendingInput& pending, X11Keyboard* keyboard);

}  // namespace veltrane::plugin
