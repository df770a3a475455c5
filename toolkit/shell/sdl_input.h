#pragma once
// SDL events to toolkit events. Positions arrive in window coordinates and leave in points.

#include <SDL2/SDL_events.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/input/event.h"
#include "toolkit/viewport/platform_output.h"

namespace veltrane::toolkit::shell {

class SdlInputTranslator {
public:
    // `clipboard` gives the text a paste inserts.
    explicit SdlInputTranslator(std::function<std::string()> clipboard) : clipboard_(std::move(clipboard)) {}

    // Points per window coordinate: 1 / zoom (window coordinates are unscaled points on this platform).
    void set_points_per_window_unit(float scale) { scale_ = scale; }

    // Appends the toolkit events of one SDL event. Ctrl+C, Ctrl+X and Ctrl+V become copy, cut and paste;
    // SDL_TEXTEDITING becomes an input-method pre-edit; dropped files arrive as one event per drop.
    void translate(const SDL_Event& event, std::vector<Event>& out);

private:
    Vec2 point(int x, int y) const { return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_}; }

    std::function<std::string()> clipboard_;
    float scale_ = 1.0f;
    bool composing_ = false;
    std::vector<std::string> dropped_;
};

Modifiers modifiers_from_sdl(uint16_t mod);
std::optional<Key> key_from_sdl(SDL_Keycode key);
SDL_SystemCursor system_cursor(CursorIcon icon);

}  // namespace veltrane::toolkit::shell
