/*
 * Turns SDL events into toolkit events and the toolkit's cursor icons into SDL's. `translate`
 * switches on the event type, converts keys, buttons and modifiers through the small lookup
 * functions, and appends zero or more events in the order the toolkit should read them. State
 * lives between calls for three things: a running input-method composition, the paths of a drop
 * still arriving, and a primary button that the window manager took. That last case sets two flags
 * which are used up in different places, one by `take_pending` and one by the next primary button
 * event in `translate`.
 */
#include "toolkit/shell/sdl_input.h"

#include <SDL2/SDL.h>

#include <utility>

namespace veltrane::toolkit::shell {

// The KMOD masks cover the left and right key of each kind, so either one sets the flag.
Modifiers modifiers_from_sdl(uint16_t mod) {
    Modifiers m;
    m.alt = (mod & KMOD_ALT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    // `command` mirrors Ctrl, so a shortcut that tests `command` answers to Ctrl here.
    m.command = m.ctrl;
    return m;
}

// Each range maps by offset, which needs both enums to keep the run consecutive: SDLK_c − SDLK_a
// is 2, and Key::A + 2 is Key::C. Inserting an enumerator inside Key's letters, digits or function
// keys would shift what follows it. A key without a counterpart gives nullopt.
std::optional<Key> key_from_sdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    // SDL numbers the keypad 1 to 9 and then 0, so this run starts at Num1 and keypad 0 has its
    // own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    // F13 does not follow F12 in SDL's key codes, so the function keys need two ranges.
    if (key >= SDLK_F13 && key <= SDLK_F20) return static_cast<Key>(static_cast<int>(Key::F13) + (key - SDLK_F13));
    switch (key) {
        case SDLK_DOWN: return Key::ArrowDown;
        case SDLK_LEFT: return Key::ArrowLeft;
        case SDLK_RIGHT: return Key::ArrowRight;
        case SDLK_UP: return Key::ArrowUp;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_COPY: return Key::Copy;
        case SDLK_CUT: return Key::Cut;
        case SDLK_PASTE: return Key::Paste;
        case SDLK_COLON: return Key::Colon;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SLASH: case SDLK_KP_DIVIDE: return Key::Slash;
        case SDLK_QUESTION: return Key::Questionmark;
        case SDLK_EXCLAIM: return Key::Exclamationmark;
        case SDLK_LEFTBRACKET: return Key::OpenBracket;
        case SDLK_RIGHTBRACKET: return Key::CloseBracket;
        case SDLK_BACKQUOTE: return Key::Backtick;
        case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
        case SDLK_PERIOD: case SDLK_KP_PERIOD: return Key::Period;
        case SDLK_PLUS: case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_EQUALS: case SDLK_KP_EQUALS: return Key::Equals;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_KP_0: return Key::Num0;
        default: return std::nullopt;
    }
}

// SDL2 has no separate grabbing hand and no one-sided resize arrows, so several icons share a
// cursor: east, west and horizontal all give SIZEWE. The switch has no default, which lets a
// compiler warn about an icon that was added without a case; the return after it catches values
// outside the enum.
SDL_SystemCursor system_cursor(CursorIcon icon) {
    switch (icon) {
        case CursorIcon::Default: return SDL_SYSTEM_CURSOR_ARROW;
        case CursorIcon::PointingHand: case CursorIcon::Grab: case CursorIcon::Grabbing: return SDL_SYSTEM_CURSOR_HAND;
        case CursorIcon::Text: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorIcon::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorIcon::NotAllowed: return SDL_SYSTEM_CURSOR_NO;
        case CursorIcon::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorIcon::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorIcon::ResizeHorizontal: case CursorIcon::ResizeEast: case CursorIcon::ResizeWest:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorIcon::ResizeVertical: case CursorIcon::ResizeNorth: case CursorIcon::ResizeSouth:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorIcon::ResizeNeSw: case CursorIcon::ResizeNorthEast: case CursorIcon::ResizeSouthWest:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorIcon::ResizeNwSe: case CursorIcon::ResizeNorthWest: case CursorIcon::ResizeSouthEast:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

namespace {

// Buttons beyond these five give nullopt, and `translate` then appends nothing for them.
std::optional<PointerButton> button_from_sdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerButton::Primary;
        case SDL_BUTTON_RIGHT: return PointerButton::Secondary;
        case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
        case SDL_BUTTON_X1: return PointerButton::Extra1;
        case SDL_BUTTON_X2: return PointerButton::Extra2;
        default: return std::nullopt;
    }
}

}  // namespace

// Two flags, because they end at different times: the toolkit's release goes out with the next
// `take_pending`, while SDL's dropped press only shows at the next primary button event.
void SdlInputTranslator::pointer_taken_by_window_manager() {
    release_pending_ = true;
    press_dropped_ = true;
}

void SdlInputTranslator::take_pending(std::vector<Event>& out) {
    // The exchange clears the flag as it reads it, so a second call appends nothing.
    if (!std::exchange(release_pending_, false)) return;
    // Where the pointer is now is unknown to the window: a release outside every widget clicks nothing.
    constexpr float kNowhere = -1.0e6f;
    out.push_back(PointerButtonEvent{{kNowhere, kNowhere}, PointerButton::Primary, false, Modifiers::none()});
}

// Only appends to `out`, so events already collected for the frame stay in front. Types without a
// case append nothing.
void SdlInputTranslator::translate(const SDL_Event& e, std::vector<Event>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = key_from_sdl(e.key.keysym.sym);
            if (!key) return;
            const Modifiers mods = modifiers_from_sdl(e.key.keysym.mod);
            const bool pressed = e.type == SDL_KEYDOWN;
            // Alt or Shift turns the shortcut off: Ctrl+Shift+V arrives as a plain KeyEvent.
            // Otherwise the clipboard event goes first and the KeyEvent follows, so one Ctrl+C
            // press gives two events. Key repeats are not filtered, so holding Ctrl+V pastes again
            // with each repeat.
            if (pressed && mods.ctrl && !mods.alt && !mods.shift) {
                if (*key == Key::C) out.push_back(CopyEvent{});
                if (*key == Key::X) out.push_back(CutEvent{});
                // Calling an empty std::function would throw, so a translator without a clipboard
                // pastes an empty string.
                if (*key == Key::V) out.push_back(PasteEvent{clipboard_ ? clipboard_() : std::string()});
            }
            out.push_back(KeyEvent{*key, key_from_sdl(SDL_GetKeyFromScancode(e.key.keysym.scancode)), pressed,
                                   e.key.repeat != 0, mods});
            return;
        }
        case SDL_TEXTEDITING:
            // Only the first edit of a composition is preceded by Enabled: "ni" then "nih" gives
            // Enabled, Preedit, Preedit.
            if (!composing_) out.push_back(ImeEvent{ImeEvent::Kind::Enabled, {}});
            composing_ = true;
            out.push_back(ImeEvent{ImeEvent::Kind::Preedit, e.edit.text});
            return;
        case SDL_TEXTINPUT:
            // Text that ends a composition is a Commit followed by Disabled. Without a composition
            // the same SDL event is ordinary typing.
            if (composing_) {
                out.push_back(ImeEvent{ImeEvent::Kind::Commit, e.text.text});
                out.push_back(ImeEvent{ImeEvent::Kind::Disabled, {}});
                composing_ = false;
            } else {
                out.push_back(TextEvent{e.text.text});
            }
            return;
        case SDL_MOUSEMOTION:
            out.push_back(PointerMovedEvent{point(e.motion.x, e.motion.y)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = button_from_sdl(e.button.button)) {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vec2 at = point(e.button.x, e.button.y);
                // SDL's button events carry no modifiers, so the keyboard state at translation
                // time is used.
                const Modifiers mods = modifiers_from_sdl(SDL_GetModState());
                // Unsigned subtraction stays right when the 32-bit tick count wraps: origin
                // 4294967000 and timestamp 204 give 500 ms, so 0.5 s. The origin must not be later
                // than the event.
                const double time = static_cast<uint32_t>(e.button.timestamp - origin_ticks_) / 1000.0;
                // The button is tested first so that a right or middle click does not use up the
                // flag. Any primary event clears it, but only a release gets the missing press put
                // before it, at the same place and time; if a press does arrive, nothing is added.
                if (*button == PointerButton::Primary && std::exchange(press_dropped_, false) && !down)
                    out.push_back(PointerButtonEvent{at, *button, true, mods, time});
                out.push_back(PointerButtonEvent{at, *button, down, mods, time});
            }
            return;
        case SDL_MOUSEWHEEL: {
            // SDL reverses the amounts when it reports the flipped direction; the factor turns
            // them back, so −1.5 flipped becomes 1.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(WheelEvent{WheelEvent::Unit::Line, {e.wheel.preciseX * flip, e.wheel.preciseY * flip},
                                     modifiers_from_sdl(SDL_GetModState())});
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) out.push_back(PointerGoneEvent{});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back(WindowFocusEvent{true});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(WindowFocusEvent{false});
            return;
        case SDL_DROPBEGIN:
            dropped_.clear();
            return;
        case SDL_DROPFILE:
            // A std::string cannot be built from a null pointer, hence the test.
            if (e.drop.file) dropped_.emplace_back(e.drop.file);
            return;
        case SDL_DROPCOMPLETE:
            // The exchange hands the list over and leaves an empty one, so the next drop starts
            // afresh even without a DROPBEGIN. A drop that brought no files gives no event.
            if (!dropped_.empty()) out.push_back(FilesDroppedEvent{std::exchange(dropped_, {})});
            return;
        default:
            return;
    }
}

}  // namespace veltrane::toolkit::shell
