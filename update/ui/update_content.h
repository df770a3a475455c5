#pragma once
// The update dialog's content: the rows, bars and automatic-check switch that the dialog's body shows for
// each state, inside the kit modal's scrolling body. Each piece draws only what it is handed (texts and
// colour chosen by the dialog); the switch reports its change as an event. UI thread, inside one frame.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "toolkit/color.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "update/ui/dialog_action.h"

namespace veltrane::update {

using ContentRow = std::function<void(toolkit::Ui&)>;

// A row's colours: its icon, its title and its detail (a note, or the arrow between versions). One colour
// converts to all three.
struct RowColours {
    toolkit::Color32 icon;
    toolkit::Color32 title;
    toolkit::Color32 detail;

    RowColours(toolkit::Color32 all) : icon(all), title(all), detail(all) {}  // NOLINT(google-explicit-constructor)
    RowColours(toolkit::Color32 icon_colour, toolkit::Color32 title_colour, toolkit::Color32 detail_colour)
        : icon(icon_colour), title(title_colour), detail(detail_colour) {}
};

// Fixes the region's width to what it has available, so rows and bars span the whole body, then runs the
// rows one below the other, each in a child region, `spacing` apart.
void with_full_width(toolkit::Ui& region, float spacing, std::initializer_list<ContentRow> rows);

// Check icon, title and a success badge at the right.
struct ItemRow {
    std::string title;
    std::string badge;
    RowColours colours;
};
void update_item_row(toolkit::Ui& region, const ItemRow& row);

// Check icon, title, a success badge, and a small note at the right.
struct AvailableRow {
    std::string title;
    std::string badge;
    std::string note;
    RowColours colours;
};
void update_available_row(toolkit::Ui& region, const AvailableRow& row);

// A text at the left and a small note at the right.
struct DetailRow {
    std::string text;
    std::string note;
    RowColours colours;
};
void update_detail_row(toolkit::Ui& region, const DetailRow& row);

// The installed version in a neutral badge, an arrow, and the new version in an accent badge.
struct VersionRow {
    std::string from;
    std::string to;
    RowColours colours;
};
void update_version_row(toolkit::Ui& region, const VersionRow& row);

// A sweeping bar with a caption and no percentage; `bar_id` names it ("uk-checking-bar",
// "uk-installing-bar").
void update_activity_bar(toolkit::Ui& region, std::string_view bar_id, const std::string& caption);

// The download's bar: the caller's ratio (0 to 1), caption and size text.
struct DownloadBar {
    float ratio = 0.0f;
    std::string caption;
    std::string size_text;
};
void update_download_bar(toolkit::Ui& region, const DownloadBar& bar);

// The automatic-check switch over the caller's flag, without a visible label (the tooltip names it); a flip
// appends one `SetAutomatic` event. Returns the switch's response.
toolkit::Response update_auto_toggle(toolkit::Ui& region, bool& automatic, const std::string& tooltip,
                                     UpdateDialogEvents& events);

}  // namespace veltrane::update
