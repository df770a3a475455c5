/*
 * Shows the recent paths as clickable rows and turns a click into a RecentOutcome.
 * show_recent_projects lays out the heading and the list, and calls recent_project_row per path;
 * that senses the row first and then has paint_row draw it at the current hover amount.
 * split_recent_path supplies the name and folder for both the sensing label and the drawing, so
 * the two agree. Nothing here changes the list: opening and clearing are left to the caller.
 */
#include "ui_kit/dialogs/startup/recent_projects.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/startup/start_target.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/recent_file_icon.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

namespace {

using toolkit::Color32;
using toolkit::Rect;

constexpr float kRecentRowHeight = 34.0f;
constexpr float kTextLeft = 34.0f;   // from the row's left edge
constexpr float kTextRight = 10.0f;  // from the row's right edge
constexpr float kMinFolderRoom = 48.0f;

// Keeps the colour's unmultiplied channels and replaces its alpha; alpha is on the 0..255 scale,
// not 0..1.
Color32 with_unmultiplied_alpha(Color32 colour, float alpha) {
    const Color32 plain = unmultiplied_channels(colour);
    return colour_from_mixed(plain.r, plain.g, plain.b, mixed_channel(alpha));
}

void paint_row(const toolkit::Painter& painter, const KitTheme& theme, const Rect& rect, std::string_view path, float t) {
    // At this threshold the alpha would be about 1 of 255, so the fill is skipped as invisible. At
    // t = 0.5 it is 110 in a dark theme and 95 in a light one.
    if (t > 0.005f) {
        const Rect fill{{rect.min.x, rect.min.y + 1.0f}, {rect.max.x, rect.max.y - 1.0f}};
        const Color32 colour = with_unmultiplied_alpha(theme.hover_fill, std::round(t * (theme.dark ? 220.0f : 190.0f)));
        painter.add(toolkit::RectShape{fill, toolkit::CornerRadius::same(5), colour, {}, toolkit::StrokeKind::Inside});
    }
    const float middle = (rect.min.y + rect.max.y) / 2;
    const Rect glyph{{rect.min.x + 16.0f - 7.5f, middle - 7.5f}, {rect.min.x + 16.0f + 7.5f, middle + 7.5f}};
    paint_icon(recent_file_icon(path), painter, glyph, mix_colours(theme.text_muted, theme.accent_strong, t));

    const RecentPathParts parts = split_recent_path(path);
    const float left = rect.min.x + kTextLeft;
    const float right = rect.max.x - kTextRight;
    const float room = std::max(right - left, 60.0f);
    // The name is capped so that a folder can fit beside it. A row 400 wide has 356 points of
    // room, giving the name up to about 221; a row 180 wide has 136, where the 120 minimum
    // applies. Without a folder the name may use all of it.
    const float name_room = parts.folder ? std::min(room, std::max(0.62f * room, 120.0f)) : room;
    const TextLayout name = fit_text_end(painter, std::string(parts.name), {12.5f, toolkit::proportional_family()}, name_room).layout;
    paint_text_layout(painter, left, middle - name->size().y / 2, name, theme.text);
    if (!parts.folder) return;
    // Uses the name's measured width, not its cap, so a short name leaves more for the folder: in
    // a 400-point row a name 100 wide leaves 390 - (34 + 100 + 14) = 242.
    const float folder_room = right - (left + name->size().x + 14.0f);
    // Too little room for a readable folder, so the row shows the name alone.
    if (folder_room < kMinFolderRoom) return;
    const toolkit::FontId folder_font{11.0f, toolkit::proportional_family()};
    const std::string folder = shorten_home_path(*parts.folder);
    // The whole folder is laid out first and fitted only if it is over by more than half a point,
    // so rounding alone doesn't shorten it.
    TextLayout shown = layout_text_line(painter, folder, folder_font);
    if (shown->size().x > folder_room + 0.5f) shown = fit_text_start(painter, folder, folder_font, folder_room + 0.5f);
    paint_text_layout(painter, right - shown->size().x, middle - shown->size().y / 2, shown, theme.text_muted);
}

}  // namespace

// The returned views point into path, so its characters must outlive them. "/a/b/" is trimmed to
// "/a/b", giving "b" and "/a"; a path of separators only trims to nothing and comes back whole as
// the name.
RecentPathParts split_recent_path(std::string_view path) {
    std::string_view trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.remove_suffix(1);
    const size_t separator = trimmed.find_last_of("/\\");
    if (separator == std::string_view::npos || separator + 1 == trimmed.size()) return {path, std::nullopt};
    const std::string_view name = trimmed.substr(separator + 1);
    // The part before a leading separator is empty, so the root is named explicitly.
    if (separator == 0) return {name, std::string_view("/")};
    return {name, trimmed.substr(0, separator)};
}

bool recent_project_row(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view path) {
    const StartTarget target = sense_start_target(region, id, {std::max(region.available_size().x, 180.0f), kRecentRowHeight},
                                                  std::string(split_recent_path(path).name));
    if (region.is_visible()) {
        const toolkit::Painter painter = region.painter();
        paint_row(painter, theme, target.response.rect, path, target.hover);
        if (target.keyboard_focus) paint_start_focus_ring(painter, target.response.rect, 5, theme.accent);
    }
    return target.response.clicked;
}

RecentOutcome show_recent_projects(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id,
                                   std::span<const std::string> recent, bool clearable, const DialogTexts& texts) {
    RecentOutcome outcome;
    centred_row(region, [&](toolkit::Ui& heading) {
        toolkit::Label(std::string(texts[DialogText::Recent])).sized(10.5f).coloured(theme.text_muted).show(heading);
        if (!clearable) return;
        // Laid out from the right so the button sits at the far end of the heading row.
        heading.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& end) {
            ButtonSpec clear;
            clear.label = std::string(texts[DialogText::ClearRecent]);
            clear.size = ControlSize::Small;
            clear.style = ControlStyle::Ghost;
            if (show_button(end, clear).clicked) outcome.kind = RecentOutcome::Kind::Clear;
        });
    });
    region.add_space(6.0f);
    region.with_layout(toolkit::Layout::top_down(toolkit::Align::Min), [&](toolkit::Ui& list) {
        // Without vertical spacing the rows and rules touch: three paths take 3 × 34 + 2 × 1 = 104
        // points between the dividers. The change is made on the nested list.
        list.set_item_spacing({list.item_spacing().x, 0.0f});
        show_divider(list, theme);
        const Color32 rule = mix_colours(theme.border, theme.raised, theme.dark ? 0.48f : 0.42f);
        for (size_t i = 0; i < recent.size(); ++i) {
            if (i > 0) {
                const Rect line = list.allocate_space({std::max(list.available_size().x, 1.0f), 1.0f});
                if (list.is_visible()) list.painter().add(toolkit::RectShape{line, {}, rule, {}, toolkit::StrokeKind::Inside});
            }
            // The id comes from the position, so duplicate paths still get distinct rows, while a
            // hover fade stays with the position if the list is reordered.
            if (recent_project_row(list, theme, id.child_indexed("recent", i), recent[i])) {
                // The path is copied, so the outcome stays valid after the caller changes its
                // list. Assigning the whole outcome also replaces a Clear set by the heading.
                outcome = {RecentOutcome::Kind::Open, recent[i]};
            }
        }
        show_divider(list, theme);
    });
    return outcome;
}

}  // namespace veltrane::ui_kit
