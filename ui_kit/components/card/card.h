#pragma once
// A card: a framed surface with a rounded outline that groups content, with an optional header (icon
// tile, title, subtitle, trailing content), a raised or selected look, and, when interactive, one
// clickable, focusable item that reports clicks through its response. The caller decides what a click
// means. An interactive card keeps its hover flag, its last rectangle and its hover transition in
// context memory under the card's id. UI thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/card/card_look.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct CardOptions {
    std::optional<float> width;       // fixed outer width
    std::optional<float> min_height;  // minimum outer height
    std::optional<toolkit::Color32> outline;  // an extra dimmed 1-point outline
    uint64_t id = 0;                  // explicit id salt; 0: the place and the title
    std::optional<std::string> title;     // also the accessibility label
    std::optional<std::string> subtitle;
    bool raised = false;       // raised fill, drop shadow and light edge
    bool bordered = false;     // the border shows at rest; else only while hovered or selected
    bool interactive = false;  // senses clicks and keyboard focus
    bool selected = false;
    CardPadding padding = CardPadding::Medium;
    std::optional<IconId> icon;  // of the header tile
    uint8_t corner_radius = 8;
};

using CardContent = std::function<void(toolkit::Ui&)>;

// The inner width a fixed outer width gives with `available` points of room and the horizontal padding.
float card_inner_width(float width, float horizontal_padding, float available);
// The inner minimum height of a minimum outer height with the vertical padding.
float card_inner_min_height(float min_height, float vertical_padding);

// The header row: the icon tile, the title and subtitle column and the trailing content at the right.
void show_card_header(toolkit::Ui& region, const CardOptions& options, const CardContent& trailing);

// Draws the card; `content` runs once inside it, `trailing` (when given) at the right of the header. The
// response covers the whole card.
toolkit::Response show_card(toolkit::Ui& region, const CardOptions& options, const CardContent& trailing,
                            bool gap_after_header, const CardContent& content);

}  // namespace veltrane::ui_kit
