#pragma once
// The modal's header row: an icon tile in the dialog's tone, the title with an optional subtitle, and an
// optional close button at the right end. It sits directly in the modal's header band. Keeps no state;
// the close button raises the caller's flag. UI thread.
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// 0 neutral, 1 accent, 2 success, 3 warning, 4 danger, 5 no icon tile.
enum class HeaderTone : uint8_t { Neutral = 0, Accent = 1, Success = 2, Warning = 3, Danger = 4, NoTile = 5 };

struct ModalHeaderSpec {
    std::string title{};
    std::string close_label{};            // accessible text of the close button
    std::optional<std::string> subtitle{};  // the dialog's message
    IconId icon = IconId::Info;
    HeaderTone tone = HeaderTone::Neutral;
    bool show_close = false;
};
// The modal's own name for the record it hands to its header.
using DialogHeader = ModalHeaderSpec;

struct HeaderTileColours {
    toolkit::Color32 icon;
    toolkit::Color32 fill;
    toolkit::Color32 border;
    friend bool operator==(const HeaderTileColours&, const HeaderTileColours&) = default;
};

// The tile's colours for a tone (values outside 1 to 4 count as neutral).
HeaderTileColours header_tile_colours(HeaderTone tone, const KitTheme& theme);

// The title column's width in a modal `width` wide with the style's horizontal item spacing.
float modal_title_column_width(float width, float item_spacing, bool tile, bool close);

// The title (15.5 points) and the subtitle (12 points, muted) in a column exactly `width` wide.
void modal_title_column(toolkit::Ui& region, float width, const ModalHeaderSpec& spec, toolkit::Color32 text,
                        toolkit::Color32 muted);

// The row in a region max(width − 36, 40) wide; a click on the close button sets `close_requested`.
void modal_header_row(toolkit::Ui& region, const ModalHeaderSpec& spec, const KitTheme& theme, float width,
                      toolkit::Color32 text, toolkit::Color32 muted, bool& close_requested);

}  // namespace veltrane::ui_kit
