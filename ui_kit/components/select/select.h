#pragma once
// The kit's drop-down choice field: a one-line field showing the chosen option (or a prompt) with a
// chevron, and a popup list under it that can carry a search row filtering the options. Options may
// have a detail line, an icon, a disabled state and a separator above them; the list follows the arrow
// keys and Enter. The caller owns the selection and passes it in every frame; the select keeps only its
// two transitions and, in cursor mode, the keyboard cursor.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/controls/control_metrics.h"

namespace veltrane::ui_kit {

// The field sizes are the kit control sizes (24, 28 or 34 points high; Auto follows the density).
using SelectSize = ControlSize;

struct SelectSearch {
    std::string* query = nullptr;  // the caller's text, edited in place; must be set
    std::string placeholder;
};

struct SelectOptions {
    std::optional<float> width;        // absent: 180
    std::optional<float> popup_width;  // absent: from the field width and the window
    uint64_t id_salt = 0;
    std::optional<std::string> placeholder;  // absent: the kit's prompt
    std::optional<SelectSearch> search;
    std::optional<std::string> empty_text;  // absent: the kit's "no matching options"
    std::optional<std::string> clear_text;  // absent: the kit's "clear search"
    float max_popup_height = 280.0f;        // at least 28
    bool keyboard = false;  // true: arrows move a cursor and Enter picks; false: arrows pick at once
    uint8_t variant = 0;    // 0 bordered, 1 quiet with an underline
    SelectSize size = SelectSize::Auto;
    IconId icon = kNoIconId;
};

struct SelectOption {
    std::optional<std::string> detail;  // second line, also searched
    std::string label;
    IconId icon = kNoIconId;
    bool enabled = true;
    bool separator_before = false;  // a line above it unless it is the first shown
};

// Draws the field and its popup and writes picks into `selection`; the response is marked changed when
// a pick in this frame changed the selection. An index past the list shows the prompt.
toolkit::Response show_select(toolkit::Ui& region, const SelectOptions& options, std::optional<size_t>& selection,
                              std::span<const SelectOption> list);

// `show_select` over an index that always names an option when there is one: an index past the list is
// pulled back to the last option, and the response is marked changed when that moved it.
toolkit::Response show_select_clamped(toolkit::Ui& region, const SelectOptions& options, size_t& index,
                                      std::span<const SelectOption> list);

// The pieces below serve `show_select`; they are declared here so their rules can be checked alone.

// The field width for the available width and the requested one (a NaN request takes the available).
float select_field_width(float available, std::optional<float> width);

struct SelectPopupBudget {
    float width = 0.0f;
    float height = 0.0f;  // of the option list
};
// `window` is the screen's content rectangle; the list gets the larger space above or below the field.
SelectPopupBudget select_popup_budget(const SelectOptions& options, const toolkit::Rect& field,
                                      const toolkit::Rect& window, float available_width);

// The query as the filter compares it: white space trimmed at both ends, lower-cased.
std::string select_filter_text(std::string_view query);
// Whether the option passes the filter (made by `select_filter_text`) by its label or its detail.
bool option_matches_filter(const SelectOption& option, std::string_view filter);

struct FilteredOption {
    size_t index = 0;
    const SelectOption* option = nullptr;
};

struct KeyboardStep {
    bool moved = false;
    bool picked = false;
};
// Takes this frame's Enter, else ArrowDown or ArrowUp (no modifiers) and moves or picks the highlight
// among the enabled entries, wrapping at both ends.
KeyboardStep select_keyboard_step(toolkit::Context& ctx, std::span<const FilteredOption> filtered,
                                  std::optional<size_t>& highlight);

}  // namespace veltrane::ui_kit
