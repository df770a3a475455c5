#pragma once
// The toolkit's per-context widget state: pointer presses and drags, the widgets and areas of this pass
// and the last, keyboard focus, popups and menus. It lives in the context's memory and rolls over at the
// start of every pass, the first time any widget asks for it.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/ui/response.h"

namespace veltrane::toolkit {

// Pointer motion under this distance between press and release still counts as a click.
inline constexpr float kMaxClickDistance = 6.0f;
// Presses this close in time (and within kMaxClickDistance) count as double and triple clicks.
inline constexpr double kMultiClickInterval = 0.3;

// A press of this frame and what became of it.
struct PressRecord {
    PointerButton button = PointerButton::Primary;
    Vec2 pos;
    uint32_t click_count = 1;  // 2 for the second press of a double click, 3 for a triple
};
struct ReleaseRecord {
    PointerButton button = PointerButton::Primary;
    Vec2 pos;
    bool is_click = false;  // the pointer stayed within kMaxClickDistance of the press
    uint32_t click_count = 1;
};

// The press a widget took: held until the button is released.
struct ActivePress {
    WidgetId id = WidgetId::from_number(0);
    PointerButton button = PointerButton::Primary;
    bool claimed_this_pass = false;
    bool released = false;  // released in this pass: the widget still sees its click or drag stop
};

struct WidgetRecord {
    WidgetId id = WidgetId::from_number(0);
    Rect rect;  // the clipped interaction rect
    LayerId layer;
    Sense sense;
    bool enabled = true;
};

struct AreaRecord {
    LayerId layer;
    Rect rect;
    bool interactable = true;
    bool modal = false;
};

// Keys a focused widget keeps for itself instead of letting them move or drop focus.
struct FocusLockFilter {
    bool tab = false;
    bool horizontal_arrows = false;
    bool vertical_arrows = false;
    bool escape = false;
    friend bool operator==(const FocusLockFilter&, const FocusLockFilter&) = default;
};

enum class FocusDirection : uint8_t { Up, Down, Left, Right };

// The focus a modal took over when it opened, handed back when it closes.
struct HeldFocus {
    LayerId modal;                   // the modal's backdrop layer
    std::optional<WidgetId> before;  // the focused widget when it opened
};

struct FocusState {
    std::optional<WidgetId> focused;
    std::optional<WidgetId> focused_last_pass;  // at the end of the previous pass
    FocusLockFilter lock;                       // of the focused widget
    uint64_t set_in_pass = 0;                   // when focus last changed
    std::optional<FocusDirection> pending_direction;  // arrow move to make at the next pass
    std::vector<WidgetRecord> focusables;       // this pass, in order
    std::vector<WidgetRecord> focusables_last;  // the previous pass
    std::vector<HeldFocus> held;                // per open modal, bottom to top
    bool input_last_pass = false;               // the previous pass had input events
};

// The toolkit's record of one menu region: its open item (a submenu) and the pass it was last shown in.
struct MenuState {
    std::optional<WidgetId> open_item;
    uint64_t shown_pass = 0;
    uint64_t previous_shown_pass = 0;  // the pass before the last showing
    uint64_t item_set_pass = 0;
};

struct UiState {
    uint64_t pass = ~uint64_t{0};

    // Pointer.
    std::vector<PressRecord> presses;
    std::vector<ReleaseRecord> releases;
    std::optional<ActivePress> active;
    // The held button's press: where it started and whether the pointer has left the click distance.
    std::optional<Vec2> press_origin;
    bool press_moved_far = false;
    bool drag_began_this_pass = false;
    bool primary_pressed_this_pass = false;
    std::optional<WidgetId> primary_press_taker;  // the widget that took this pass's primary press
    double last_click_time = -1.0e9;
    Vec2 last_click_pos;
    uint32_t click_streak = 0;
    std::vector<WidgetId> simulated_clicks;  // clicks asked for by accessibility, for the next showing

    // Widgets and areas, this pass and the previous.
    std::vector<WidgetRecord> widgets;
    std::vector<WidgetRecord> widgets_last;
    std::unordered_map<uint64_t, Response> responses;
    std::unordered_map<uint64_t, Response> responses_last;
    std::vector<AreaRecord> areas;
    std::vector<AreaRecord> areas_last;
    std::vector<LayerId> areas_appearing;  // shown in this pass but not the previous: they take no pointer yet

    FocusState focus;

    std::optional<Rect> panel_space;  // the screen space panels have left in this pass

    // Popups: the one open popup, and the pass it was opened in (its opening click is ignored).
    std::optional<WidgetId> open_popup;
    uint64_t popup_opened_pass = 0;
    bool popup_open_at_pass_start = false;
    uint64_t submenu_heading_clicked_pass = ~uint64_t{0};  // a click on a submenu's row closes no popup
    std::unordered_map<uint64_t, MenuState> menus;

    // Hover text: the widget under the pointer and since when it has been resting there.
    std::optional<WidgetId> hover_text_widget;
    double hover_since = 0.0;
};

// The state of the context, rolled over to the current pass.
UiState& ui_state(Context& ctx);
// The state as the last pass left it, without rolling over (for tests and tools after a frame); null
// before any widget ran.
const UiState* last_ui_state(Context& ctx);

// The topmost area layer under the point (on the screen) in the previous pass, if any area covers it.
std::optional<LayerId> top_area_layer_at(Context& ctx, const UiState& state, Vec2 pos);
// Whether pointer input at `pos` (on the screen) reaches the layer: no area above it covers the point, no modal layer
// lies above it, and it is not an area appearing in this pass (the click that opened it is not its own).
bool layer_takes_pointer(Context& ctx, const UiState& state, const LayerId& layer, Vec2 pos);
// Whether the layer lies above every modal backdrop of the previous pass (true when none shows).
bool layer_above_modals(Context& ctx, const UiState& state, const LayerId& layer);
// The backdrop layer of the topmost modal of the previous pass; none when no modal shows.
std::optional<LayerId> topmost_modal(Context& ctx, const UiState& state);
// Whether an area on the layer was shown in the previous pass.
bool area_shown_last_pass(const UiState& state, const LayerId& layer);

}  // namespace veltrane::toolkit
