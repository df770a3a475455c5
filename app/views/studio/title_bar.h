#pragma once
// The studio's own title bar: a 44-point band at the top of the window, in a fixed dark fill with a faint
// top highlight and a border line at its foot. The band's content (drag area, menu strip, window title,
// toolbar) is the application's title bar frame, handed in by the caller; the band fixes what that content
// is given. Nothing is kept between frames. UI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/chrome_colours.h"

namespace veltrane {

inline constexpr float kTitleBarHeight = 44.0f;
// Window-control modes: 0 the window's own frame (drag area and window buttons), 2 no room for window
// buttons and no drag area (the plug-in editor, inside its host's window).
inline constexpr uint8_t kTitleBarOwnChrome = 0;
inline constexpr uint8_t kTitleBarNoWindowControls = 2;

// What the title bar panel hands its content.
struct TitleBarFrame {
    bool drag_allowed = false;
    bool maximized = false;
    uint8_t mode = 0;
    std::span<const std::string> menu_titles;           // Presets, Edit, Listen, View, Help
    std::span<const std::string_view> window_buttons;  // Close, Minimize, Maximize, Restore
    ui_kit::ChromeColours colours;
    bool* result = nullptr;  // the content's result flag: the close button was pressed
    const StudioView* view = nullptr;
    uint8_t* changed = nullptr;  // raised by the content when the title was clicked
    PageState* page = nullptr;
    UiActions* actions = nullptr;
};

// The band's content: the application's title bar frame.
using TitleBarContent = std::function<void(toolkit::Ui&, const TitleBarFrame&)>;

// The five menu titles in the language: File, Edit and Help from the kit's catalogue ("Presets" from the
// application's in place of File in the plug-in editor), "Listen" and "View" from the application's.
std::array<std::string, 5> title_bar_menu_titles(ui_kit::LanguageCode language, bool hosted);

// The band over the whole window width, drawn with the chrome colours but the fill forced to #0B0E14: with
// the window's own frame in the program (the undecorated window has no other way to be moved or closed),
// in mode 2 in the plug-in editor. The content's changed flag is OR-ed into the page's `title_bar_changed`
// and opens the About sheet; a pressed close button pushes `Quit` in the program.
void show_title_bar_menus(toolkit::Ui& region, const StudioView& view, PageState& page, UiActions& actions,
                          const TitleBarContent& content);

// The top panel itself: `frame`'s colours, mode, titles, labels and captures are handed to the content with
// the drag permission (mode 0 only) and the window's maximized state. Returns the content's result flag.
bool show_title_bar_panel(toolkit::Context& ctx, TitleBarFrame frame, const TitleBarContent& content);

}  // namespace veltrane
