/*
 * Presents a sheet of notices parsed from one text, with a search field above the scrolling list
 * and a copy button in the footer. The query is kept between frames under the sheet's id: the body
 * reads it, filters the parsed entries, lets the field and the empty state change it, and writes
 * it back at the end. present_notices_sheet ties body and footer together and removes the query
 * once the sheet is closed, so the next opening starts unfiltered.
 */
#include "ui_kit/dialogs/notices/notices_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/info_sheet_parts.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/sheet_content_rows.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/search_text.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kNoticesIcon = IconId::FileText;
constexpr std::string_view kQuerySalt = "dk-notices-query";

// Minimum and maximum are set alike, so the content neither shrinks nor widens the region.
void fixed_width(Ui& region, float width) {
    region.set_min_width(width);
    region.set_max_width(width);
}

// The result points into `entries`, so that vector must outlive it and stay unchanged meanwhile.
// The query is prepared once for the whole pass, and the entries keep their order.
std::vector<const NoticeEntry*> matching(const std::vector<NoticeEntry>& entries, std::string_view query) {
    const std::string prepared = prepare_search_query(query);
    std::vector<const NoticeEntry*> shown;
    for (const NoticeEntry& entry : entries) {
        if (notice_matches(entry, prepared)) shown.push_back(&entry);
    }
    return shown;
}

void notice_entry(Ui& region, const KitTheme& theme, const NoticeEntry& entry) {
    const float list_width = std::max(region.available_size().x, 180.0f);
    // The tag's room is its text width plus 30: a 60-point licence in a 400-point list takes 90
    // and leaves the title 310. Without a licence the title gets the full width.
    const float pill = entry.licence ? measure_text(region.painter(), std::string(*entry.licence),
                                                    toolkit::FontId{11.0f, toolkit::monospace_family()}) + 30.0f
                                     : 0.0f;
    // The floor of 120 keeps a long licence from squeezing the title away.
    const float title_width = std::max(list_width - pill, 120.0f);
    region.horizontal([&](Ui& row) {
        row.allocate_ui_with_layout({title_width, 0.0f}, Layout::top_down(Align::Min), [&](Ui& column) {
            fixed_width(column, title_width);
            toolkit::Label(std::string(entry.title)).sized(12.5f).coloured(theme.text).made_strong().wrapped(true).show(column);
        });
        if (!entry.licence) return;
        row.with_layout(Layout::right_to_left(Align::Min), [&](Ui& end) {
            show_tag_pill(end, theme, *entry.licence, TagPillSpec{});
        });
    });
    if (entry.body.empty()) return;
    region.add_space(5.0f);
    toolkit::Label(std::string(entry.body)).sized(11.0f).coloured(theme.text_muted).wrapped(true).show(region);
}

void notices_list(Ui& region, const KitTheme& theme, const NoticesSheet& sheet,
                  const std::vector<const NoticeEntry*>& shown, std::string& query, const DialogTexts& texts) {
    fixed_width(region, std::max(region.available_size().x, 220.0f));
    toolkit::ScrollArea area;
    area.id_salt = sheet.id.child("dk-notices-scroll");
    area.max_height = 330.0f;
    area.show(region, [&](Ui& list) {
        fixed_width(list, list.available_size().x);
        if (shown.empty()) {
            // With an empty query there is nothing to clear, so no button is offered.
            if (show_empty_state(list, theme, {kNoticesIcon, 20.0f, 24.0f, 20.0f},
                                 std::string(texts[DialogText::NoMatchingResults]), !query.empty(), texts)) {
                // `shown` was filtered before this click, so the emptied query takes effect in the
                // next frame, which is requested here; the body stores the query after the list
                // returns.
                query.clear();
                list.ctx().request_repaint();
            }
            return;
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i > 0) {
                list.add_space(10.0f);
                show_divider(list, theme);
                list.add_space(10.0f);
            }
            // Entries below the visible part are laid out for their height but not painted.
            const bool below_view = list.available_rect().min.y > list.clip_rect().max.y;
            // The scope keeps the zero opacity to this one entry; its layout still runs, so the
            // scroll height covers the whole list.
            list.scope([&](Ui& entry) {
                if (below_view) entry.set_opacity(0.0f);
                notice_entry(entry, theme, *shown[i]);
            });
        }
    });
}

}  // namespace

void clear_notices_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id) {
    ctx.memory().remove<std::string>(sheet_id.child(kQuerySalt));
}

void show_notices_body(Ui& region, const NoticesSheet& sheet, const DialogTexts& texts) {
    fixed_width(region, region.available_size().x);
    toolkit::Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    std::string query = ctx.memory().read_or_default<std::string>(sheet.id.child(kQuerySalt));
    // Parsed anew on each call; `shown` points into this vector, so neither may be kept beyond it.
    const std::vector<NoticeEntry> entries = parse_notices(sheet.text);
    std::vector<const NoticeEntry*> shown = matching(entries, query);

    SearchFieldOptions search;
    search.width = std::max(region.available_size().x, 180.0f);
    search.id_source = sheet.id.child("dk-notices-search").value();
    search.text = &query;
    search.placeholder = std::string(texts[DialogText::FilterNotices]);
    search.clear_label = std::string(texts[DialogText::Clear]);
    const SearchFieldOutput field = search_field_input(region, search);
    // Filtering again after an edit lets the list follow the typed text in the same frame.
    if (field.response.changed || field.cleared) shown = matching(entries, query);
    region.add_space(10.0f);
    show_tinted_area(region, theme, [&](Ui& area, const KitTheme& tinted, toolkit::Color32 tint) {
        // Without vertical spacing the dividers touch the tinted frame between them.
        area.set_item_spacing({area.item_spacing().x, 0.0f});
        show_divider(area, tinted);
        toolkit::Frame frame;
        frame.inner_margin = {14.0f, 14.0f, 11.0f, 11.0f};
        frame.fill = tint;
        frame.show(area, [&](Ui& inner) { notices_list(inner, tinted, sheet, shown, query, texts); });
        show_divider(area, tinted);
    });
    // Written last, since both the search field and the list's clear button may have changed the
    // local copy.
    ctx.memory().write(sheet.id.child(kQuerySalt), query);
}

void notices_footer(Ui& region, const NoticesSheet& sheet, const DialogTexts& texts) {
    show_content_row(region, [&](Ui& row, const KitTheme& theme) {
        toolkit::Label(std::string(texts[DialogText::LegalNotice])).sized(11.5f).coloured(theme.text_muted).show(row);
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            // Copies the sheet's whole text, whatever the filter shows.
            copy_button(end, sheet.id.child("dk-notices-copy"), texts, texts[DialogText::CopyNotices], sheet.text);
        });
    });
}

bool present_notices_sheet(toolkit::Context& ctx, const NoticesSheet& sheet) {
    const DialogTexts& texts = dialog_texts(ctx);
    const SheetSpec spec = header_sheet_spec(sheet.id, kNoticesIcon, sheet.title.value_or(texts[DialogText::NoticesTitle]),
                                             sheet.subtitle.value_or(texts[DialogText::NoticesSubtitle]), sheet.width,
                                             texts);
    const auto body = [&](Ui& region, const SheetEntrance&) { show_notices_body(region, sheet, texts); };
    const auto footer = [&](Ui& region) { notices_footer(region, sheet, texts); };
    const SheetOutcome<std::monostate> outcome = present_dialog_sheet(ctx, spec, body, footer);
    // A close request goes to the latch as 1 and no request as 0; a non-zero answer counts as
    // closed.
    const bool closed = latch_decision(ctx, sheet.id.child("dk-notices-close"), 0, outcome.close_requested ? 1 : 0) != 0;
    // Comes after presenting, since the body writes its query back whenever it runs and would
    // store an entry again.
    if (closed) clear_notices_state(ctx, sheet.id);
    return closed;
}

}  // namespace veltrane::ui_kit
