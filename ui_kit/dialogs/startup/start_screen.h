#pragma once
// The start screen: a bare sheet shown at once (no entrance) that greets with the product's mark and name,
// a hint, a grid of action cards and the recent projects, over a footer with a secondary and a dismiss
// button. The caller presents it every frame while it is to be shown and gets at most one outcome a frame;
// the screen keeps only the kit's per-id state (hover fades, the sheet's memory, a deferred outcome under
// (id, "decision")). UI thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/startup/action_card.h"
#include "ui_kit/dialogs/startup/recent_projects.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The mark of a spec that gives none: the tile stays empty.
inline constexpr auto kNoStartMark = [](const toolkit::Painter&, const toolkit::Rect&) {};

// Built by the caller for each frame and borrowed for the call.
struct StartScreenSpec {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-start");
    std::string_view product;  // the header's first line
    std::string_view title;    // the second line; empty: none
    std::span<const StartAction> actions;
    std::span<const std::string> recent;  // paths, shown in this order
    std::optional<std::string_view> tag;   // a pill after the product name
    std::optional<std::string_view> hint;  // a wrapped paragraph under the header
    TileGlyphPainter mark{kNoStartMark};   // paints the product mark into a rectangle
    std::optional<std::string_view> secondary;  // the footer's secondary button; empty: "Try Sample"
    std::optional<std::string_view> dismiss;    // the dismiss button; none: "Start Blank"
    float width = 520.0f;  // not finite: 520; else at least 240
    bool clearable = false;  // the recent list offers "Clear"
};

// What one frame of the screen reports.
inline constexpr uint8_t kStartNothing = 0;
inline constexpr uint8_t kStartAction = 1;     // payload: the card's key
inline constexpr uint8_t kStartRecent = 2;     // payload: the recent path
inline constexpr uint8_t kStartClear = 3;      // "Clear" of the recent list
inline constexpr uint8_t kStartSecondary = 4;  // the footer's secondary button
inline constexpr uint8_t kStartDismissed = 5;  // the dismiss button, the corner close, Escape or the backdrop

struct StartOutcome {
    uint8_t code = kStartNothing;
    std::string payload;
    friend bool operator==(const StartOutcome&, const StartOutcome&) = default;
};

// The one outcome of a frame, the first that applies: a clicked card, a clicked recent row, "Clear", the
// footer's button (`footer_code` 4 or 5, else 0), the presenter's close request.
StartOutcome resolve_start_outcome(const std::optional<std::string>& action, const RecentOutcome& recent,
                                   uint8_t footer_code, bool close_requested);

// Presents the screen for this frame; `show_on_launch`, when given, is bound to the footer's "Show on
// launch" checkbox. An outcome reached in a pass the toolkit discards is reported in the next kept pass,
// once; of several in one frame the first of action, recent row, "Clear", footer, close wins.
StartOutcome present_start_screen(toolkit::Context& ctx, const StartScreenSpec& spec, bool* show_on_launch = nullptr);

struct StartBodyResult {
    std::optional<std::string> action;  // the clicked card's key
    RecentOutcome recent;
};

// The sheet's body: the stage, and under 16 points of space the recent projects when there are any.
StartBodyResult start_screen_body(toolkit::Ui& region, const KitTheme& theme, const StartScreenSpec& spec,
                                  const DialogTexts& texts);

// Header (mark tile, product name with its tag, title), hint and the cards: one card at full width;
// pairs of cards in rows, an odd last card at full width. Returns the key of the last card clicked.
std::optional<std::string> show_start_stage(toolkit::Ui& region, const KitTheme& theme, const StartScreenSpec& spec);

}  // namespace veltrane::ui_kit
