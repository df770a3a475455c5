/*
 * Draws the rows, bars and switch from toolkit labels and the kit's badges, toggle and progress
 * bars. with_full_width fixes the region's width and runs the caller's row callbacks one under
 * another; the row functions go through row(), which lays out one line over that width, and the
 * two bars go through show_bar. Nothing is kept between calls, and the switch alone reports back,
 * by appending to the caller's event list. A right-aligned piece takes the width still free on its
 * line, so it has to come after the pieces at its left.
 */
#include "update/ui/update_content.h"

#include "toolkit/ui/label.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/labelled_progress_bar.h"
#include "ui_kit/toggle.h"
#include "update/ui/square_icon.h"

namespace veltrane::update {

using toolkit::Align;
using toolkit::Label;
using toolkit::Layout;
using toolkit::Ui;
using ui_kit::BadgeKind;
using ui_kit::IconId;

namespace {

constexpr float kTitleSize = 13.5f;
constexpr float kNoteSize = 11.5f;

// Minimum and maximum are both set, so the region neither shrinks to narrow content nor grows with
// wide content.
void pin_width(Ui& region) {
    const float width = region.available_size().x;
    region.set_min_width(width);
    region.set_max_width(width);
}

void row(Ui& region, float spacing, const ContentRow& content) {
    const toolkit::Vec2 size{region.available_size().x, region.style().spacing.interact_size.y};
    region.allocate_ui_with_layout(size, Layout::left_to_right(Align::Center), [&](Ui& line) {
        ui_kit::set_horizontal_spacing(line, spacing);
        content(line);
        // Claims the full width once the content has run, so a line with nothing at its right,
        // such as the version row, still spans the body.
        line.set_min_width(size.x);
    });
}

void note_at_right(Ui& line, const std::string& note, toolkit::Color32 colour) {
    line.with_layout(Layout::right_to_left(Align::Center),
                     [&](Ui& right) { Label(note).sized(kNoteSize).coloured(colour).show(right); });
}

void check_and_title(Ui& line, const std::string& title, const RowColours& colours) {
    draw_square_icon(line, IconId::CheckCircle, 17.0f, colours.icon);
    Label(title).sized(kTitleSize).coloured(colours.title).show(line);
}

void show_bar(Ui& region, const ui_kit::ProgressBar& bar) {
    pin_width(region);
    ui_kit::show_progress_bar(region, bar);
}

}  // namespace

void with_full_width(Ui& region, float spacing, std::initializer_list<ContentRow> rows) {
    pin_width(region);
    // Just the vertical spacing changes; the horizontal one is passed back as it was.
    region.set_item_spacing({region.item_spacing().x, spacing});
    for (const ContentRow& content : rows) region.scope(content);
}

void update_item_row(Ui& region, const ItemRow& item) {
    row(region, 10.0f, [&](Ui& line) {
        check_and_title(line, item.title, item.colours);
        line.with_layout(Layout::right_to_left(Align::Center), [&](Ui& right) {
            ui_kit::show_badge(right, {item.badge, BadgeKind::Success});
        });
    });
}

void update_available_row(Ui& region, const AvailableRow& item) {
    row(region, 10.0f, [&](Ui& line) {
        check_and_title(line, item.title, item.colours);
        ui_kit::show_badge(line, {item.badge, BadgeKind::Success});
        note_at_right(line, item.note, item.colours.detail);
    });
}

void update_detail_row(Ui& region, const DetailRow& detail) {
    row(region, 8.0f, [&](Ui& line) {
        Label(detail.text).sized(kTitleSize).coloured(detail.colours.title).show(line);
        note_at_right(line, detail.note, detail.colours.detail);
    });
}

void update_version_row(Ui& region, const VersionRow& versions) {
    row(region, 8.0f, [&](Ui& line) {
        ui_kit::show_badge(line, {versions.from, BadgeKind::Neutral});
        draw_square_icon(line, IconId::ArrowRight, 13.0f, versions.colours.detail);
        ui_kit::show_badge(line, {versions.to, BadgeKind::Accent});
    });
}

void update_activity_bar(Ui& region, std::string_view bar_id, const std::string& caption) {
    ui_kit::ProgressBar bar = ui_kit::new_progress_bar(bar_id, 0.0f);
    bar.label = caption;
    bar.indeterminate = true;
    bar.show_percent = true;  // never drawn while the bar sweeps
    show_bar(region, bar);
}

void update_download_bar(Ui& region, const DownloadBar& download) {
    ui_kit::ProgressBar bar = ui_kit::new_progress_bar("uk-download-bar", download.ratio);
    bar.label = download.caption;
    bar.value_text = download.size_text;
    bar.height = 7.0f;
    show_bar(region, bar);
}

toolkit::Response update_auto_toggle(Ui& region, bool& automatic, const std::string& tooltip,
                                     UpdateDialogEvents& events) {
    toolkit::Response response = ui_kit::show_toggle(region, {tooltip, automatic, ui_kit::ControlSize::Auto, false});
    // The flag is read after the toggle has run, so the event carries the state after the flip: on
    // becomes 1 and off becomes 0, which handle_action turns back into a bool with != 0.
    if (response.changed) events.push_back(SetAutomatic{static_cast<uint8_t>(automatic ? 1 : 0)});
    return response;
}

}  // namespace veltrane::update
