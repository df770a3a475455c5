#pragma once
// The events of one frame, in the order they happened. Positions are in points.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"

namespace veltrane::toolkit {

enum class PointerButton : uint8_t { Primary, Secondary, Middle, Extra1, Extra2 };
inline constexpr int kPointerButtonCount = 5;

struct KeyEvent {
    Key key = Key::Space;
    std::optional<Key> physical_key;  // the key at that position on a US layout, when the shell knows it
    bool pressed = true;
    bool repeat = false;  // an automatic repeat while the key is held
    Modifiers modifiers;
};

struct TextEvent {
    std::string text;
};

// Input-method composition: enabled, then pre-edit updates, then a commit, then disabled.
struct ImeEvent {
    enum class Kind : uint8_t { Enabled, Preedit, Commit, Disabled };
    Kind kind = Kind::Enabled;
    std::string text;  // the pre-edit or committed text
};

struct PointerMovedEvent {
    Vec2 pos;
};

struct PointerButtonEvent {
    Vec2 pos;
    PointerButton button = PointerButton::Primary;
    bool pressed = true;
    Modifiers modifiers;
    // When the button moved, on the clock of the frame's time; none: at the frame's time. Clicks pair into
    // double clicks by this, whichever frames read them.
    std::optional<double> time{};
};

// The pointer left the window.
struct PointerGoneEvent {};

struct WheelEvent {
    enum class Unit : uint8_t { Point, Line, Page };
    Unit unit = Unit::Line;
    Vec2 delta;
    Modifiers modifiers;
};

struct WindowFocusEvent {
    bool focused = true;
};

struct CopyEvent {};
struct CutEvent {};
struct PasteEvent {
    std::string text;
};

struct FilesDroppedEvent {
    std::vector<std::string> paths;
};

using Event = std::variant<KeyEvent, TextEvent, ImeEvent, PointerMovedEvent, PointerButtonEvent, PointerGoneEvent,
                           WheelEvent, WindowFocusEvent, CopyEvent, CutEvent, PasteEvent, FilesDroppedEvent>;

}  // namespace veltrane::toolkit
