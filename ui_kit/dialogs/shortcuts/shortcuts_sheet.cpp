/*
 * Runs the keyboard-shortcuts sheet: presents it, draws its body and cleans up when it closes. In
 * each frame the body loads the query and category, lets the search field and the chips change
 * them, filters again after a change, and draws the list or the empty message from the result. It
 * stores the state last. The filter result is kept in the toolkit's memory under the sheet's id
 * and reused while its inputs stay the same. Closing removes both the state and the kept result,
 * after the body has run.
 */
#include "ui_kit/dialogs/shortcuts/shortcuts_sheet.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/info_sheet_parts.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/prompt_rules.h"
#include "ui_kit/dialogs/shortcut_keys.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kSheetIcon = IconId::Keyboard;
constexpr IconId kEmptyIcon = IconId::Search;

// The overlap of the two rectangles. If they do not meet, the result has its min beyond its max.
toolkit::Rect clipped_to(const toolkit::Rect& rect, const toolkit::Rect& clip) {
    return {{std::max(rect.min.x, clip.min.x), std::max(rect.min.y, clip.min.y)},
            {std::min(rect.max.x, clip.max.x), std::min(rect.max.y, clip.max.y)}};
}

// The empty list's message: the trimmed query quoted, or "No matching results" without one.
std::string empty_message(const ShortcutsState& state, const DialogTexts& texts) {
    // A query of spaces alone counts as no query here, so the message does not quote a blank.
    const std::string_view trimmed = trim_white_space(state.query);
    if (trimmed.empty()) return std::string(texts[DialogText::NoMatchingResults]);
    return fill_placeholder(texts[DialogText::NoShortcutsMatch], "query", trimmed);
}

constexpr std::string_view kKeptFilterSalt = "dk-sc-kept-filter";

// The rows that passed the last frame's filter, kept while the query, the selected category, the categories'
// sizes and icons and every text the caller passes are the same: lower-casing each row's texts is the
// costliest part of a settled frame. The texts are compared by place and content, so the kept rows'
// borrowed texts are the caller's own.
struct KeptFilter {
    std::string query;
    std::optional<size_t> category;
    std::vector<std::pair<size_t, IconId>> categories;  // rows and icon of each
    // Pointer and length are compared, but the characters are not read through these views,
    // because the caller may have released the old texts since.
    std::vector<std::string_view> texts;  // every title, keys and label, in order
    // An owned copy, which reveals a buffer that was refilled with other text of the same length
    // at the same address.
    std::string bytes;                    // their content, one after the other
    FilteredShortcuts filtered;
};

// Building the kept texts and comparing them both go through this walk, so position and byte
// offset mean the same in each. The order can change only for both at once.
template <typename Visit>
void for_each_text(std::span<const ShortcutCategory> categories, Visit&& visit) {
    for (const ShortcutCategory& category : categories) {
        visit(category.title);
        for (const ShortcutRow& row : category.rows) {
            visit(row.keys);
            visit(row.label);
        }
    }
}

std::vector<std::pair<size_t, IconId>> category_shapes(std::span<const ShortcutCategory> categories) {
    std::vector<std::pair<size_t, IconId>> shapes;
    for (const ShortcutCategory& category : categories) shapes.emplace_back(category.rows.size(), category.icon);
    return shapes;
}

bool same_texts(const KeptFilter& kept, std::span<const ShortcutCategory> categories) {
    if (kept.categories.size() != categories.size()) return false;
    for (size_t c = 0; c < categories.size(); ++c) {
        // Row counts are compared because the flat list of texts does not show where a category
        // ends: categories of 2 and 1 rows give as many texts as categories of 1 and 2. The icons
        // are checked since the filtered result carries copies of them.
        if (kept.categories[c] != std::pair{categories[c].rows.size(), categories[c].icon}) return false;
    }
    size_t index = 0;
    size_t offset = 0;
    bool same = true;
    for_each_text(categories, [&](std::string_view text) {
        // The walk cannot be left early, so after the first difference the remaining texts are
        // just passed over.
        if (!same) return;
        // The index is checked before it is used. The offset stays within the kept bytes, because
        // it adds up only lengths that have matched so far.
        same = index < kept.texts.size() && kept.texts[index].data() == text.data() &&
               kept.texts[index].size() == text.size() && std::string_view(kept.bytes).substr(offset, text.size()) == text;
        ++index;
        offset += text.size();
    });
    // The count catches kept texts left over beyond the caller's.
    return same && index == kept.texts.size();
}

FilteredShortcuts kept_filter(toolkit::Context& ctx, const ShortcutsSheet& sheet, const ShortcutsState& state) {
    const toolkit::WidgetId key = sheet.id.child(kKeptFilterSalt);
    if (const KeptFilter* kept = ctx.memory().find<KeptFilter>(key);
        kept && kept->query == state.query && kept->category == state.category && same_texts(*kept, sheet.categories)) {
        // A copy, because another call later in the same frame may replace the entry in memory.
        return kept->filtered;
    }
    KeptFilter made{state.query, state.category, category_shapes(sheet.categories), {}, {},
                    filter_shortcuts(sheet.categories, state.query, state.category)};
    for_each_text(sheet.categories, [&](std::string_view text) {
        made.texts.push_back(text);
        made.bytes.append(text);
    });
    // Copied before `made` is moved into memory, which leaves it without its rows.
    FilteredShortcuts filtered = made.filtered;
    ctx.memory().write(key, std::move(made));
    return filtered;
}

void fill_width(Ui& region) {
    // Read once, so that both limits get the same value even if setting the first one changes the
    // available size.
    const float width = region.available_size().x;
    region.set_min_width(width);
    region.set_max_width(width);
}

void category_header(Ui& region, const KitTheme& theme, const FilteredCategory& category) {
    region.horizontal([&](Ui& row) {
        // With no automatic spacing, the gaps are just the ones added here: the title starts at 8
        // + 13 + 6 = 27 points.
        set_horizontal_spacing(row, 0.0f);
        row.add_space(8.0f);
        const toolkit::Rect square = row.allocate_exact_size({13.0f, 13.0f}, toolkit::Sense::hover()).rect;
        if (row.is_visible()) paint_icon(category.icon, row.painter(), square, theme.accent_strong);
        row.add_space(6.0f);
        toolkit::Label(std::string(category.title)).sized(11.5f).coloured(theme.text_muted).made_strong().show(row);
        row.horizontal([&](Ui& count) {
            set_horizontal_spacing(count, 0.0f);
            count.add_space(8.0f);
            // Counts the rows that passed the filter, not all rows of the category.
            toolkit::Label(std::to_string(category.rows.size()))
                .sized(10.5f)
                .coloured(toolkit::linear_scale_colour(theme.text_muted, 0.72f))
                .show(count);
        });
    });
}

void shortcut_row(Ui& region, const KitTheme& theme, toolkit::WidgetId id, const FilteredRow& row, float key_column,
                  float keys_width) {
    const float width = std::max(region.available_size().x, 220.0f);
    // The label wraps in what is left beside the key column, with 8 points at each side and 20
    // between: a row of 480 with a key column of 180 leaves 264.
    const float label_width = std::max(width - 16.0f - key_column - 20.0f, 100.0f);
    const TextLayout label = region.painter().layout(
        toolkit::LayoutJob::simple(std::string(row.label), toolkit::FontId{12.5f, {}}, theme.text, label_width));
    // A label 15 points high stays at the minimum of 32, while a wrapped one of 30 makes the row
    // 42 high.
    const float height = std::max(label->size().y + 12.0f, 32.0f);
    const toolkit::Rect rect = region.allocate_exact_size({width, height}, toolkit::Sense::hover()).rect;
    // The interaction uses the caller's id rather than the allocated one, and the hover fade is
    // kept under the same id.
    const toolkit::Response response = region.interact(rect, id, toolkit::Sense::hover());
    const float t = hover_amount(region.ctx(), id, response.hovered);
    const toolkit::Rect clip = region.clip_rect();
    // Rows scrolled out of view stop here, after taking their space and updating their hover, so
    // the scroll height stays right while the painting and the key caps are skipped.
    if (!region.is_visible() || rect.min.y > clip.max.y || rect.max.y < clip.min.y) return;
    if (t > 0.005f) {
        region.painter().rect_filled(rect, toolkit::CornerRadius::same(7),
                                     with_unmultiplied_alpha(theme.hover_fill, t * (theme.dark ? 200.0f : 180.0f)));
    }
    const float centre = (rect.min.y + rect.max.y) * 0.5f;
    paint_text_layout(region.painter(), rect.min.x + 8.0f, centre - label->size().y * 0.5f, label, theme.text);
    const float right = rect.max.x - 8.0f;
    // Keys wider than the key column take the room the label leaves free, so they are cut only where they
    // would reach the label itself.
    const float label_right = rect.min.x + 8.0f + std::min(label->size().x, label_width);
    // The keys are aligned to the right edge unless that would bring them within 10 points of the
    // label. With right = 472 and the label ending at 208, keys of 100 start at 372, while keys of
    // 300 start at 218 instead of 172 and are cut at the cell's edge.
    const float x0 = std::max(right - keys_width, label_right + 10.0f);
    const toolkit::Rect keys{{x0, centre - 12.0f}, {x0 + std::max(right - x0, 40.0f), centre + 12.0f}};
    Ui cell = region.child(keys, Layout::left_to_right(Align::Center));
    // Intersected with the region's own clip, because the cell's rectangle alone would let caps of
    // a half-scrolled row paint outside the list.
    cell.set_clip_rect(clipped_to(keys, region.clip_rect()));
    set_horizontal_spacing(cell, 0.0f);
    // The row's hover amount is also the highlight of its caps, so they light up together.
    show_shortcut_keys(cell, row.keys, theme.text_muted, theme, t);
}

void shortcut_list(Ui& region, const KitTheme& theme, const ShortcutsSheet& sheet, const FilteredShortcuts& filtered) {
    // Each keys text is measured once a frame, however many rows share it.
    std::unordered_map<std::string_view, float> keys_widths;
    float widest = 0.0f;
    for (const FilteredCategory& category : filtered.categories) {
        for (const FilteredRow& row : category.rows) {
            const auto [entry, fresh] = keys_widths.try_emplace(row.keys, 0.0f);
            if (fresh) entry->second = measure_shortcut_keys(region, row.keys);
            widest = std::max(widest, entry->second);
        }
    }
    // The key column may take 46 % of the width, within fixed bounds: 480 gives 220.8, 300 gives
    // 138 raised to 156, and 700 gives 322 cut to 276. The limit is never below 156, so the clamp
    // to at least 80 on the next line has valid bounds.
    const float limit = std::clamp(std::max(region.available_size().x, 240.0f) * 0.46f, 156.0f, 276.0f);
    const float key_column = std::clamp(widest, 80.0f, limit);
    const float screen_height = region.ctx().input().screen_rect().height();
    toolkit::ScrollArea area;
    area.id_salt = sheet.id.child("dk-sc-list");
    // Leaves 250 points of the screen's height for the rest: a screen 700 high gives 450, one of
    // 500 gives 320, and one of 900 gives 560.
    area.max_height = std::clamp(screen_height - 250.0f, 320.0f, 560.0f);
    area.show(region, [&](Ui& list) {
        fill_width(list);
        for (size_t i = 0; i < filtered.categories.size(); ++i) {
            const FilteredCategory& category = filtered.categories[i];
            if (i > 0) {
                list.add_space(8.0f);
                show_divider(list, theme);
                list.add_space(10.0f);
            }
            category_header(list, theme, category);
            list.add_space(4.0f);
            list.set_item_spacing({list.item_spacing().x, 2.0f});
            for (size_t r = 0; r < category.rows.size(); ++r) {
                // Uses the category's place in the caller's list, so its row ids do not shift when
                // other categories are filtered out.
                const toolkit::WidgetId id = sheet.id.child("dk-sc-row").child_number(category.index).child_number(r);
                // The lookup cannot miss, since the measuring loop above entered the keys of every
                // row.
                shortcut_row(list, theme, id, category.rows[r], key_column, keys_widths.at(category.rows[r].keys));
            }
        }
    });
}

}  // namespace

void show_shortcuts_body(Ui& region, const ShortcutsSheet& sheet, const DialogTexts& texts) {
    fill_width(region);
    toolkit::Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    ShortcutsState state = read_shortcuts_state(ctx, sheet.id, sheet.categories.size());
    // Filtered before the search field runs, so a frame without input needs no second pass and can
    // usually take the kept result.
    FilteredShortcuts filtered = kept_filter(ctx, sheet, state);

    SearchFieldOptions search;
    search.width = std::max(region.available_size().x, 180.0f);
    search.id_source = sheet.id.child("dk-sc-search").value();
    // The field edits the local state directly, so `state` holds the new query as soon as the call
    // returns.
    search.text = &state.query;
    search.placeholder = std::string(texts[DialogText::FilterShortcuts]);
    search.clear_label = std::string(texts[DialogText::Clear]);
    const SearchFieldOutput field = search_field_input(region, search);
    // Filtering again at once lets the list below answer to the typed text in this same frame.
    if (field.response.changed || field.cleared) filtered = kept_filter(ctx, sheet, state);

    // With a single category there is nothing to choose between, so the chips are left out.
    if (sheet.categories.size() >= 2) {
        region.add_space(7.0f);
        std::vector<ShortcutCategoryChip> chips;
        chips.reserve(sheet.categories.size());
        for (const ShortcutCategory& category : sheet.categories) chips.push_back({category.title, category.icon});
        bool changed = false;
        region.with_layout(Layout::wrapping_rows(Align::Center), [&](Ui& row) { show_category_chips(row, chips, state.category, changed); });
        if (changed) {
            filtered = kept_filter(ctx, sheet, state);
            // Chips drawn before the clicked one still show the old selection, and the next frame
            // puts them right.
            ctx.request_repaint();
        }
    }
    region.add_space(10.0f);
    show_divider(region, theme);
    region.add_space(8.0f);
    if (!filtered.categories.empty()) {
        shortcut_list(region, theme, sheet, filtered);
    } else if (show_empty_state(region, theme, {kEmptyIcon, 22.0f, 28.0f, 24.0f}, empty_message(state, texts),
                                !state.query.empty() || state.category.has_value(), texts)) {
        // Drops the query and the category together. The full list appears in the repaint, since
        // this frame's result is already drawn.
        state = {};
        ctx.request_repaint();
    }
    // Stored after all the changes above, so the next frame reads the outcome of the typing, the
    // chips and the reset.
    store_shortcuts_state(ctx, sheet.id, state);
}

bool present_shortcuts_sheet(toolkit::Context& ctx, const ShortcutsSheet& sheet) {
    const DialogTexts& texts = dialog_texts(ctx);
    const SheetSpec spec = header_sheet_spec(sheet.id, kSheetIcon, sheet.title.value_or(texts[DialogText::ShortcutsTitle]),
                                             sheet.subtitle.value_or(texts[DialogText::ShortcutsSubtitle]), sheet.width,
                                             texts);
    const auto body = [&](Ui& region, const SheetEntrance&) { show_shortcuts_body(region, sheet, texts); };
    const SheetOutcome<std::monostate> outcome = present_dialog_sheet(ctx, spec, body);
    const bool closed = latch_decision(ctx, sheet.id.child("dk-sc-close"), 0, outcome.close_requested ? 1 : 0) != 0;
    // Clearing must follow the presenting, because the body stores its state while it is shown and
    // would bring back what was removed. The next opening then starts without a query or category.
    if (closed) {
        clear_shortcuts_state(ctx, sheet.id);
        // The kept result holds views of the caller's texts, so it goes along with the state.
        ctx.memory().remove<KeptFilter>(sheet.id.child(kKeptFilterSalt));
    }
    return closed;
}

}  // namespace veltrane::ui_kit
