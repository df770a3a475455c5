#pragma once
// What a frame asks of the shell: window commands, the pointer's look, a link to open, text for the
// clipboard and where an input-method window should appear.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/geometry.h"

namespace veltrane::toolkit {

enum class CursorIcon : uint8_t {
    Default, PointingHand, Text, Grab, Grabbing, Move, NotAllowed, Wait, Crosshair,
    ResizeHorizontal, ResizeVertical, ResizeNeSw, ResizeNwSe,
    ResizeEast, ResizeWest, ResizeNorth, ResizeSouth,
    ResizeNorthEast, ResizeNorthWest, ResizeSouthEast, ResizeSouthWest,
};

enum class ResizeDirection : uint8_t { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

namespace viewport_command {
struct Close {};
struct CancelClose {};  // keep the window open after a close request
struct Minimize {
    bool minimized = true;
};
struct Maximize {
    bool maximized = true;
};
struct MinInnerSize {
    Vec2 size;
};
struct MaxInnerSize {
    Vec2 size;
};
struct InnerSize {
    Vec2 size;
};
struct OuterPosition {
    Vec2 pos;
};
struct BeginMove {};
struct BeginResize {
    ResizeDirection direction = ResizeDirection::SouthEast;
};
}  // namespace viewport_command

using ViewportCommand =
    std::variant<viewport_command::Close, viewport_command::CancelClose, viewport_command::Minimize,
                 viewport_command::Maximize, viewport_command::MinInnerSize, viewport_command::MaxInnerSize,
                 viewport_command::InnerSize, viewport_command::OuterPosition, viewport_command::BeginMove,
                 viewport_command::BeginResize>;

struct OpenUrl {
    std::string url;
    bool new_tab = false;
};

// Where the text being composed sits, so the input-method window can appear beside it.
struct ImeArea {
    Rect rect;         // the text field
    Rect cursor_rect;  // the text cursor
};

struct PlatformOutput {
    std::vector<ViewportCommand> commands;
    CursorIcon cursor = CursorIcon::Default;
    std::vector<OpenUrl> open_urls;
    std::string copied_text;  // empty: nothing copied
    std::optional<ImeArea> ime;

    // Folds a later pass's output of the same frame into this one: commands and links are appended,
    // copied text is added, and the later pass, which ran the whole frame again, sets the cursor and the
    // input-method area.
    void append(PlatformOutput later);
};

}  // namespace veltrane::toolkit
