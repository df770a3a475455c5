/*
 * Draws the open list of a select and turns keys and clicks into a selection. In each frame that
 * the popup is open, the search row runs first, then the filter, then the stored cursor is
 * checked, then keys are read, and the rows are drawn last. That order lets typed text and key
 * presses show in the same frame. SelectFrame carries the shared state: the caller's selection is
 * changed through a reference, and its changed flag gathers picks from both keys and clicks. The
 * keyboard cursor outlives a frame in the context's memory, under a child of the select's id.
 */
#include <algorithm>
#include <vector>

#include "toolkit/input/input_state.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/scroll_area.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/components/select/select_parts.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;

namespace {

// The position of the highlight among the enabled entries, if it is one of them.
std::optional<size_t> enabled_position(const std::vector<size_t>& enabled, std::optional<size_t> highlight) {
    if (!highlight) return std::nullopt;
    const auto it = std::find(enabled.begin(), enabled.end(), *highlight);
    // A highlight that is disabled or filtered out counts as none, so the caller starts again from
    // an end of the list.
    if (it == enabled.end()) return std::nullopt;
    return static_cast<size_t>(it - enabled.begin());
}

// Down is tried first, so with both keys pressed in one frame Up stays unread. The count is only
// compared with zero, so repeated presses within a frame move one step.
int read_arrow_step(toolkit::Context& ctx) {
    if (ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::ArrowDown) > 0) return 1;
    if (ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::ArrowUp) > 0) return -1;
    return 0;
}

}  // namespace

// Works on indices into the full list, not on places in the filtered one, so a highlight keeps its
// meaning when the filter changes. The new highlight is written back through the reference, and
// the result says whether it moved or was picked.
KeyboardStep select_keyboard_step(toolkit::Context& ctx, std::span<const FilteredOption> filtered,
                                  std::optional<size_t>& highlight) {
    std::vector<size_t> enabled;
    for (const FilteredOption& entry : filtered) {
        if (entry.option->enabled) enabled.push_back(entry.index);
    }
    // Leaves before any key is consumed, so without an enabled option Enter and the arrows do
    // nothing here.
    if (enabled.empty()) return {};
    const std::optional<size_t> at = enabled_position(enabled, highlight);
    // Enter is read before the arrows, so it picks the highlight as it stood before this frame.
    // Without a usable highlight it picks the first enabled option.
    if (ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Enter) > 0) {
        highlight = enabled[at.value_or(0)];
        return {false, true};
    }
    const int step = read_arrow_step(ctx);
    if (step == 0) return {};
    const size_t n = enabled.size();
    // With nothing highlighted, Down starts at the first enabled option and Up at the last.
    size_t next = step > 0 ? 0 : n - 1;
    // Adding n - 1 steps back without the unsigned index going below zero. With options 0, 2 and 3
    // enabled, Up from option 0 gives (0 + 2) % 3 = 2, which is option 3.
    if (at) next = (*at + (step > 0 ? 1 : n - 1)) % n;  // one step either way, wrapping
    highlight = enabled[next];
    return {true, false};
}

namespace select_detail {
namespace {

constexpr std::string_view kCursorKey = "option-cursor";
// Kept free at the right edge for the check mark, which is 14.5 wide and centred 13 from the edge,
// so it reaches 20.25 inwards.
constexpr float kRowRoom = 24.0f;

// The outcome of the key step, the same for all rows of a frame.
struct RowState {
    std::optional<size_t> highlight;
    bool scroll_to_highlight = false;
};

// One option row; true when a click on it changed the selection.
bool show_select_option(Ui& ui, SelectFrame& frame, const FilteredOption& entry, const RowState& rows) {
    const SelectOption& option = *entry.option;
    const KitTheme& theme = frame.theme;
    const float height = option.detail ? 40.0f : 28.0f;
    toolkit::Response row;
    if (option.enabled) {
        row = ui.allocate_exact_size({ui.available_size().x, height}, toolkit::Sense::clicks());
    } else {
        row = ui.scope([&](Ui& off) {
                    off.disable();
                    return off.allocate_exact_size({off.available_size().x, height}, toolkit::Sense::hover());
                }).second;
    }
    const bool selected = frame.selection == entry.index;
    const bool highlighted = rows.highlight == entry.index;
    // Stands outside the visibility test below, so a highlighted row that is scrolled out can
    // still ask to be brought into view.
    if (highlighted && rows.scroll_to_highlight) toolkit::scroll_to_rect(ui, row.rect);
    toolkit::AccessNode node;
    node.id = row.id;
    node.role = toolkit::AccessRole::SelectableLabel;
    node.label = option.label;
    node.enabled = option.enabled;
    node.selected = selected;
    ui.ctx().describe(std::move(node));

    const Rect& r = row.rect;
    bool cut = false;
    // Rows outside the clip are laid out and described but not painted. Their texts go unmeasured,
    // so they get no tooltip.
    if (ui.is_visible() && toolkit::rects_intersect(r, ui.clip_rect())) {
        toolkit::Painter painter = ui.painter().with_clip_rect(r);
        if (!option.enabled) painter = painter.with_opacity(0.45f);
        const toolkit::CornerRadius corners = toolkit::CornerRadius::same(3);
        // The selected tint comes before hover and highlight, so the accent bar is missing when
        // the highlight sits on the selected row.
        if (selected) {
            painter.rect_filled(r, corners, theme.accent_tint);
        } else if (row.hovered || row.has_focus || highlighted) {
            painter.rect_filled(r, corners, theme.hover_fill);
            if (highlighted) {
                painter.line_segment({r.min.x + 1.0f, r.min.y + 6.0f}, {r.min.x + 1.0f, r.max.y - 6.0f},
                                     {2.0f, theme.accent_strong});
            }
        }
        if (row.has_focus) {
            painter.rect_stroke(expand_rect(r, -0.5f), corners, {1.0f, theme.accent}, toolkit::StrokeKind::Inside);
        }
        const float middle = (r.min.y + r.max.y) * 0.5f;
        float x = r.min.x + 8.0f;
        if (static_cast<uint8_t>(option.icon) != kNoIcon) {
            paint_icon(option.icon, painter, centred_rect({x + 7.5f, middle}, {15.0f, 15.0f}),
                       selected ? theme.accent_strong : theme.text_muted);
            x += 22.0f;
        }
        // A row from 0 to 206 without an icon leaves 206 - 24 - 8 = 174 for text; an icon takes 22
        // more. The floor of 8 keeps the room positive in very narrow rows.
        const float room = std::max(r.max.x - kRowRoom - x, 8.0f);
        const toolkit::Painter band = painter.with_clip_rect({{x, r.min.y}, {r.max.x - kRowRoom, r.max.y}});
        const auto label = band.layout_no_wrap(option.label, {13.0f, toolkit::proportional_family()},
                                               selected ? theme.accent_strong : theme.text);
        cut = label->size().x > room;
        if (option.detail) {
            band.galley({x, r.min.y + 5.0f}, label);
            const auto detail =
                band.layout_no_wrap(*option.detail, {11.0f, toolkit::proportional_family()}, theme.text_muted);
            band.galley({x, r.min.y + 22.0f}, detail);
            cut = cut || detail->size().x > room;
        } else {
            band.galley({x, middle - label->size().y * 0.5f}, label);
        }
        if (selected) {
            paint_icon(IconId::Check, painter, centred_rect({r.max.x - 13.0f, middle}, {14.5f, 14.5f}),
                       theme.accent_strong);
        }
    }
    bool changed = false;
    if (option.enabled && row.clicked) {
        // Compared before the assignment, since afterwards the two would be equal. Clicking the
        // current option therefore closes the popup but reports no change.
        changed = frame.selection != entry.index;
        frame.selection = entry.index;
        toolkit::close_popup(ui.ctx(), frame.popup_id);
    }
    if (cut) {
        toolkit::show_hover_text(ui, row, option.detail ? option.label + "\n" + *option.detail : option.label);
    }
    return changed;
}

bool show_select_options(Ui& ui, SelectFrame& frame, std::span<const FilteredOption> filtered, const RowState& rows) {
    toolkit::ScrollArea area;
    area.id_salt = frame.id.child("options-scroll");
    area.max_height = frame.budget.height;
    area.min_scrolled_height = frame.budget.height;
    return area
        .show(ui,
              [&](Ui& list) {
                  list.set_item_spacing({list.item_spacing().x, 2.0f});
                  bool changed = false;
                  for (size_t i = 0; i < filtered.size(); ++i) {
                      // Follows the filtered order, so an option that the filter moves to the top
                      // draws no line above itself.
                      if (i > 0 && filtered[i].option->separator_before) {
                          const Rect strip = list.allocate_space({list.available_size().x, 5.0f});
                          const float y = (strip.min.y + strip.max.y) * 0.5f;
                          list.painter().line_segment({strip.min.x + 6.0f, y}, {strip.max.x - 6.0f, y},
                                                      {1.0f, frame.theme.border});
                      }
                      // The compound form calls the function for each row; a short-circuiting ||
                      // would stop drawing the rows after a click.
                      changed |= show_select_option(list, frame, filtered[i], rows);
                  }
                  return changed;
              })
        .inner;
}

// The search row; returns the filter it asks for.
std::string select_search_row(Ui& ui, SelectFrame& frame, const std::string& clear_text) {
    // Needs both the search options and their query pointer to be set, which select_popup_contents
    // checks before calling.
    const SelectSearch& search = *frame.options.search;
    ui.add_space(2.0f);
    const float width = std::max(ui.available_size().x - 4.0f, 72.0f);
    ui.horizontal([&](Ui& row) {
        row.add_space(2.0f);
        SearchFieldOptions field;
        field.width = width;
        field.id_source = frame.id.child("search").value();
        field.text = search.query;
        field.placeholder = search.placeholder;
        field.clear_label = clear_text;
        field.size_class = ControlSize::Small;
        const SearchFieldOutput out = search_field_input(row, field);
        // Asked for only in the opening frame, so typing works at once and focus can move
        // elsewhere later.
        if (frame.opened_now) toolkit::request_focus(row.ctx(), out.response.id);
    });
    ui.add_space(3.0f);
    toolkit::separator(ui);
    ui.add_space(2.0f);
    // Read after the field has run, so an edit made in this frame already filters this frame's
    // list.
    return select_filter_text(*search.query);
}

void select_popup_contents(Ui& ui, SelectFrame& frame) {
    toolkit::Context& ctx = ui.ctx();
    const std::string empty_text = frame.options.empty_text.value_or(kit_text(ctx, "select.empty"));
    const std::string clear_text = frame.options.clear_text.value_or(kit_text(ctx, "search.clear"));
    const float content_width = std::max(frame.budget.width - 14.0f, 80.0f);
    ui.set_min_width(content_width);
    ui.set_max_width(content_width);
    const std::string filter = frame.options.search && frame.options.search->query
                                   ? select_search_row(ui, frame, clear_text)
                                   : std::string();

    std::vector<FilteredOption> filtered;
    for (size_t i = 0; i < frame.list.size(); ++i) {
        // An entry keeps its index in the full list and points into that list, which must stay
        // unchanged while the entries are in use. An empty filter lets each option through.
        if (option_matches_filter(frame.list[i], filter)) filtered.push_back({i, &frame.list[i]});
    }
    RowState rows;
    rows.highlight = frame.selection;
    const toolkit::WidgetId cursor_id = frame.id.child(kCursorKey);
    if (frame.options.keyboard) {
        const auto cursor = ctx.memory().read<size_t>(cursor_id);
        // The cursor counts only while its option passes the filter and is enabled. Otherwise, or
        // in the opening frame, it is dropped and the highlight falls back to the selection.
        const bool usable = cursor && std::any_of(filtered.begin(), filtered.end(), [&](const FilteredOption& e) {
                                return e.index == *cursor && e.option->enabled;
                            });
        if (usable && !frame.opened_now) rows.highlight = *cursor;
        else if (cursor) ctx.memory().remove<size_t>(cursor_id);
    }
    const KeyboardStep step = select_keyboard_step(ctx, filtered, rows.highlight);
    // Without the keyboard option the highlight is the selection itself: Down from option 2 to 3
    // selects 3 at once and leaves the popup open. With no key pressed both are equal and nothing
    // changes. With the option set, only Enter writes the selection.
    if (!frame.options.keyboard || step.picked) {
        frame.changed |= frame.selection != rows.highlight;
        frame.selection = rows.highlight;
        if (step.picked) toolkit::close_popup(ctx, frame.popup_id);
    } else if (step.moved) {
        ctx.memory().write<size_t>(cursor_id, *rows.highlight);
    }
    if (!filtered.empty()) {
        // Limited to a key move or the opening frame; scrolling in each frame would pull the list
        // back whenever the user scrolls away.
        rows.scroll_to_highlight = step.moved || frame.opened_now;
        frame.changed |= show_select_options(ui, frame, filtered, rows);
    } else {
        ui.add_space(8.0f);
        toolkit::Label(empty_text).coloured(frame.theme.text_muted).show(ui);
        ui.add_space(8.0f);
    }
}

}  // namespace

void select_popup(Ui& region, const toolkit::Response& field, SelectFrame& frame) {
    toolkit::Context& ctx = region.ctx();
    const KitTheme& theme = frame.theme;
    const float width = frame.budget.width;
    toolkit::Popup popup = toolkit::Popup::below(frame.popup_id, field);
    popup.toggle_on_click_of = field;
    popup.kind = toolkit::RegionKind::Menu;
    popup.menu_config = toolkit::MenuConfig{};
    // A click in the search row must not close the list; picks close it themselves.
    popup.close_behavior = toolkit::PopupCloseBehavior::CloseOnClickOutside;
    const toolkit::Shadow shadow = kit_menu_shadow(theme);
    // Captures copies, so the style function does not depend on the frame data staying alive.
    popup.style = [theme, shadow, width](toolkit::Style& style) {
        style.visuals.window_stroke = {1.0f, theme.border};
        style.visuals.popup_shadow = shadow;
        style.visuals.window_fill = theme.raised;
        style.visuals.menu_corner_radius = toolkit::CornerRadius::same(6);
        style.spacing.menu_margin = toolkit::Margin::same(5.0f);
        style.spacing.item_spacing.y = 1.0f;
        style.spacing.menu_width = width;
    };
    toolkit::Frame body;
    body.inner_margin = toolkit::Margin::same(5.0f);
    body.fill = theme.raised;
    body.stroke = {1.0f, theme.border};
    body.corner_radius = toolkit::CornerRadius::same(6);
    body.shadow = shadow;
    popup.frame = body;
    const toolkit::StyleHandle field_style = region.style_handle();
    const auto shown = popup.show(ctx, [&](Ui& ui) {
        with_scoped_theme(ui, theme, field_style, [&](Ui& scoped) { select_popup_contents(scoped, frame); });
        return ui.min_rect();
    });
    if (!shown) return;
    // The returned rectangle covers the contents only; growing it by the frame's inner margin of 5
    // reaches the popup's edge, where the highlight belongs.
    const Rect rect = expand_rect(*shown, 5.0f);
    const Color32 highlight = theme.dark ? Color32::from_premultiplied(24, 24, 24, 24)
                                         : Color32::from_premultiplied(150, 150, 150, 150);
    paint_inner_highlight(ctx.layer_painter({toolkit::LayerOrder::Foreground, frame.popup_id}), rect, 6, 6, highlight);
}

}  // namespace select_detail
}  // namespace veltrane::ui_kit
