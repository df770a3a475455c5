#pragma once
// SDL events to toolkit events. Positions arrive in window coordinates and leave in points.

#include <SDL2/SDL_events.h>

#include <cstdint>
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
    // SDL's tick count (milliseconds) when the frames' clock reads 0: button events carry their time on that
    // clock, so clicks pair by when they happened rather than by the frame that reads them.
    void set_clock_origin(uint32_t ticks) { origin_ticks_ = ticks; }

    // Appends the toolkit events of one SDL event. Ctrl+C, Ctrl+X and Ctrl+V become copy, cut and paste;
    // SDL_TEXTEDITING becomes an input-method pre-edit; dropped files arrive as one event per drop.
    void translate(const SDL_Event& event, std::vector<Event>& out);

    // The window manager took the held primary button for a move or resize and keeps its release: the
    // toolkit gets a release at the next frame (`take_pending`). SDL, which saw no release either, drops
    // the next press as a repeat; the release of that click then arrives with the press put before it.
    void pointer_taken_by_window_manager();
    // Appends the events waiting for the next frame.
    void take_pending(std::vector<Event>& out);

private:
    Vec2 point(int x, int y) const { return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_}; }

    std::function<std::string()> clipboard_;
    float scale_ = 1.0f;
    uint32_t origin_ticks_ = 0;
    bool composing_ = false;
    bool release_pending_ = false;  // the toolkit still holds the button the window manager took
    bool press_dropped_ = false;    // SDL still holds it, and drops the next press
    std::vector<std::string> dropped_;
};

Modifiers modifiers_from_sdl(uint16_t mod);
std::optional<Key> key_from_sdl(SDL_Keycode key);
SDL_SystemCursor system_cursor(CursorIcon icon);

}  // namespace veltrane::toolkit::shell
