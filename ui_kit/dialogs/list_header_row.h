#pragma once
// The row above a list (the preset library's): a title fitted to the room its icon buttons leave, then
// the buttons at the right, each toggling a caller flag or acting as a plain button. The caller owns the
// flags and the values a toggle clears; nothing is kept between frames. UI thread.
#include <span>
#include <string>
#include <vector>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct ListHeaderButton {
    IconId icon = IconId::Search;
    std::string label;                    // tooltip and accessible name
    bool* toggle = nullptr;               // none: a plain button
    std::string* cleared_when_off = nullptr;  // emptied when the toggle is switched off
};

// A 28-point row: the title fitted with "…" to the row's width less 29 points per button less 5 (at
// least 12), at left + 5, with the whole title as tooltip when shortened; then the buttons, the first
// rightmost. Returns the buttons' responses in their order.
std::vector<toolkit::Response> list_header_row(toolkit::Ui& region, const std::string& title,
                                               std::span<const ListHeaderButton> buttons);

// The library's title row: search (closing it empties `search_text`), favourites (icon 218) and save
// (icon 74) buttons. Returns the save button's response.
struct TitleRowSpec {
    std::string title;
    std::string search_label;
    std::string favourites_label;
    std::string save_label;
    bool* search_open = nullptr;
    std::string* search_text = nullptr;
    bool* favourites_only = nullptr;
};
toolkit::Response show_title_row(toolkit::Ui& region, const TitleRowSpec& spec);

}  // namespace veltrane::ui_kit
