/*
 * Draws the about sheet for one frame and reduces whatever was used on it to a single decision
 * code. `present_about_sheet` prepares the texts, then passes a body and a footer closure to
 * `present_dialog_sheet`; the body reports through its return value and the footer through a
 * captured local, and both are read once that call is back. The closures capture locals by
 * reference, so they are valid only during that call. The footer measures its contents before
 * drawing them, which means that its gaps and fonts are written down twice and have to be changed
 * together.
 */
#include "ui_kit/dialogs/about_sheet.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/info_sheet_parts.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/running_platform.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/shell/product_mark.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::FontId;
using toolkit::Layout;
using toolkit::Ui;

constexpr IconId kShortcutsIcon = IconId::Keyboard;

// Space rounded to a multiple of 1/32 point, so the centred row lands on the same spot every frame.
float snapped(float space) { return std::round(space * 32.0f) / 32.0f; }

// The line break goes in front of the row, so the text never ends with one, however many rows
// follow.
void append_row(std::string& text, const AboutRow& row) {
    text.append("\n").append(row.label).append(": ").append(row.value);
}

// What the body reports back to `present_about_sheet`, which lets a copy outrank an opened folder
// when it picks the decision.
struct AboutBody {
    bool copied = false;
    bool open_folder = false;
};

// The version pill and the build and variant detail, centred as one row.
void version_row(Ui& region, const KitTheme& theme, const AboutSheet& sheet, const DialogTexts& texts) {
    std::string version("v");
    version.append(sheet.version);
    // Only a missing build falls back to the release channel; a build that is present but empty
    // stays empty. The variant follows after a middle dot.
    std::string detail(sheet.build.value_or(texts[DialogText::ReleaseChannel]));
    detail.append(" \u00b7 ").append(sheet.variant);
    const toolkit::Painter painter = region.painter();
    // The row is measured before it is drawn, so the size used for the detail must stay equal to
    // the one given to its label below.
    const float version_width = measure_text(painter, version, FontId{11.0f, toolkit::monospace_family()});
    const float detail_width = measure_text(painter, detail, FontId{11.5f, {}});
    const float room = region.available_size().x;
    // Half of the space left over goes in front of the row. With 400 points of room, a version 30
    // wide and a detail 150 wide, the pill takes max(30 + 16, 28) = 46, the row 46 + 8 + 150 =
    // 204, and the lead is 98. A row wider than the room starts at the left edge instead of at a
    // negative offset.
    const float lead = std::max((room - (std::max(version_width + 16.0f, 28.0f) + 8.0f + detail_width)) * 0.5f, 0.0f);
    region.horizontal([&](Ui& row) {
        // The automatic spacing is switched off because the lead was computed with the explicit
        // 8-point gap alone.
        set_horizontal_spacing(row, 0.0f);
        // A lead of 98.01 becomes round(3136.32) ÷ 32 = 98, so tiny differences in measured width
        // do not move the row.
        row.add_space(snapped(lead));
        TagPillSpec pill;
        pill.tone = kToneAccent;
        show_tag_pill(row, theme, version, pill);
        row.add_space(8.0f);
        toolkit::Label(detail).sized(11.5f).coloured(theme.text_muted).show(row);
    });
}

// The two-column label and value list of the extra rows.
void extra_rows(Ui& region, const KitTheme& theme, std::span<const AboutRow> rows) {
    // The list is 24 points narrower than the region but never below 180: a 400-point region gives
    // 376, a 190-point one gives 180.
    const float width = std::max(region.available_size().x - 24.0f, 180.0f);
    region.with_layout(Layout::top_down(Align::Center), [&](Ui& centred) {
        for (const AboutRow& row : rows) {
            centred.allocate_ui_with_layout({width, 18.0f}, Layout::left_to_right(Align::Center), [&](Ui& line) {
                // Claiming the full width keeps rows with short texts as wide as the others, so
                // labels and values line up under the centred layout.
                line.set_min_width(width);
                toolkit::Label(std::string(row.label)).sized(11.5f).coloured(theme.text_muted).show(line);
                // Laying out from the right puts the value at the far end of the line, opposite
                // its label.
                line.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
                    toolkit::Label(std::string(row.value)).sized(11.5f).coloured(theme.text).show(end);
                });
            });
        }
    });
}

AboutBody about_body(Ui& region, const KitTheme& theme, const AboutSheet& sheet, const DialogTexts& texts,
                     const std::string& info) {
    AboutBody out;
    region.set_min_width(region.available_size().x);
    region.scope([&](Ui& header) {
        // With no vertical item spacing, the `add_space` calls alone set the gaps of the header.
        // The scope confines this, so the facts card and the caller's section keep the region's
        // own spacing.
        header.set_item_spacing({header.item_spacing().x, 0.0f});
        header.with_layout(Layout::top_down(Align::Center), [&](Ui& column) {
            column.add_space(6.0f);
            IconTileSpec tile;
            tile.side = 66.0f;
            tile.tone = kToneAccent;
            // The default mark is a named local so that it outlives the `show_icon_tile` call that
            // paints with it.
            const auto own_mark = [&](const toolkit::Painter& painter, const toolkit::Rect& rect) {
                paint_product_mark(column.ctx(), painter, rect);
            };
            const TileGlyphPainter mark = sheet.mark ? *sheet.mark : TileGlyphPainter(own_mark);
            show_icon_tile(column, theme, IconTileGlyph{mark}, tile);
            column.add_space(14.0f);
            toolkit::Label(std::string(sheet.product)).sized(22.0f).coloured(theme.text).made_strong().show(column);
            column.add_space(8.0f);
        });
        version_row(header, theme, sheet, texts);
        // The gap belongs to the rows: without any, nothing is added between the version row and
        // what follows.
        if (!sheet.extra_rows.empty()) {
            header.add_space(10.0f);
            extra_rows(header, theme, sheet.extra_rows);
        }
        if (sheet.description) {
            header.add_space(8.0f);
            const float width = std::max(header.available_size().x - 24.0f, 180.0f);
            header.with_layout(Layout::top_down(Align::Center), [&](Ui& centred) {
                centred.allocate_ui_with_layout({width, 0.0f}, Layout::top_down(Align::Center), [&](Ui& block) {
                    // Minimum and maximum are both pinned, so a long description wraps at this
                    // width and a short one is still centred in a block of the same width.
                    block.set_min_width(width);
                    block.set_max_width(width);
                    toolkit::Label(std::string(*sheet.description))
                        .sized(12.0f)
                        .coloured(mix_colours(theme.text, theme.text_muted, 0.22f))
                        .wrapped(true)
                        .show(block);
                });
            });
        }
        header.add_space(12.0f);
        header.with_layout(Layout::top_down(Align::Center), [&](Ui& column) {
            out.copied = copy_button(column, sheet.id.child("copy-info"), texts, texts[DialogText::CopyInfo], info);
        });
    });
    region.add_space(14.0f);
    out.open_folder = show_facts_card(region, theme, FactsCard{sheet.id.child("facts"), sheet.facts, sheet.location}, texts);
    if (sheet.section) {
        // Both gaps and the rule are drawn only along with a section, so a sheet without one ends
        // at the facts card.
        region.add_space(14.0f);
        show_divider(region, theme);
        region.add_space(12.0f);
        (*sheet.section)(region);
    }
    return out;
}

}  // namespace

// The first line has no leading break and each later line brings its own: product "Kit" with
// version "2.1" starts as "Kit v2.1", followed by the build and platform lines, the extra rows and
// last the final row.
std::string build_about_info_text(const AboutSheet& sheet, const DialogTexts& texts) {
    std::string text(sheet.product);
    text.append(" v").append(sheet.version);
    text.append("\nBuild: ").append(texts[DialogText::ReleaseChannel]);
    text.append("\nPlatform: ").append(running_platform_text());
    for (const AboutRow& row : sheet.extra_rows) append_row(text, row);
    if (sheet.final_row) append_row(text, *sheet.final_row);
    return text;
}

// Reserves the space, reads the interaction, then paints, so the hover colour already reflects
// this frame's pointer.
bool link_button(Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view label,
                 std::string_view address) {
    const std::string text(label);
    const TextLayout layout = layout_text_line(region.painter(), text, FontId{11.0f, {}});
    // The clickable area is at least 18 points high even when the text is lower; the text is
    // centred in it when painted.
    const toolkit::Vec2 size{layout->size().x, std::max(layout->size().y, 18.0f)};
    const toolkit::Rect rect = region.allocate_space(size);
    const toolkit::Response response = region.interact(rect, id, toolkit::Sense::clicks());
    toolkit::Context& ctx = region.ctx();
    if (response.hovered) ctx.output().cursor = toolkit::CursorIcon::PointingHand;
    // Focus lights the link only while the focus ring is visible, so focus alone does not leave it
    // highlighted.
    const bool lit = response.hovered || (response.has_focus && toolkit::focus_ring_visible(ctx));
    const float t = hover_amount(ctx, id, lit);
    describe_interaction(region, response, toolkit::AccessRole::Link, text);
    // Painting alone is skipped for an invisible link; its interaction, hover fade and
    // accessibility description have already been handled above.
    if (region.is_visible()) {
        const toolkit::Color32 colour = mix_colours(theme.text_muted, theme.accent_strong, t);
        // In an area from y 100 to 118, a text 13 points high starts at (218 − 13) × 0.5 = 102.5.
        const float top = (rect.min.y + rect.max.y - layout->size().y) * 0.5f;
        paint_text_layout(region.painter(), rect.min.x, top, layout, colour);
        // The underline fades in with the hover: nothing up to 0.05, an alpha of 87.5 at half way
        // and 175 at full, which keeps it fainter than the text.
        if (t > 0.05f) {
            const float y = top + layout->size().y;
            region.painter().line_segment({rect.min.x, y}, {rect.min.x + layout->size().x, y},
                                          {1.0f, with_unmultiplied_alpha(colour, std::min(175.0f * t, 255.0f))});
        }
    }
    // The address is copied into the output because the caller's view is only borrowed for this
    // call.
    if (response.clicked) ctx.output().open_urls.push_back({std::string(address), true});
    return response.clicked;
}

uint8_t present_about_sheet(toolkit::Context& ctx, const AboutSheet& sheet) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    // Built on every frame, since the copy button needs the text at hand when it is clicked. The
    // body closure refers to this local.
    const std::string info = build_about_info_text(sheet, texts);

    SheetSpec spec;
    spec.tone_or_corner_close = 1;
    spec.sheet_id = sheet.id;
    spec.close_label = texts[DialogText::Close];
    spec.width = requested_sheet_width(sheet.width);

    const auto body = [&](Ui& region, const SheetEntrance&) { return about_body(region, theme, sheet, texts, info); };
    // Written by the footer's buttons while the sheet is being presented and read only after that.
    uint8_t choice = kAboutOpen;
    ButtonSpec shortcuts;
    shortcuts.label = std::string(sheet.shortcuts_label);
    shortcuts.size = ControlSize::Small;
    shortcuts.style = ControlStyle::Ghost;
    shortcuts.leading_icon = kShortcutsIcon;
    const std::string_view website_label = texts[DialogText::Website];
    // One flag decides both the measuring and the drawing of the website link, so the two cannot
    // disagree. An empty label hides the link even when there is an address.
    const bool show_website = sheet.website && !website_label.empty();
    const auto links = [&](Ui& row) {
        set_horizontal_spacing(row, 6.0f);
        toolkit::Label(std::string(texts[DialogText::LegalNotice])).sized(11.0f).coloured(theme.text_muted).show(row);
        // The results of the links are ignored: `link_button` has already queued the address, and
        // following a link does not end the sheet.
        if (show_website) link_button(row, theme, sheet.id.child("link-web"), website_label, *sheet.website);
        link_button(row, theme, sheet.id.child("link-priv"), texts[DialogText::PrivacyPolicy], kPrivacyPolicyAddress);
    };
    const auto buttons = [&](Ui& row) {
        // Laid out from the right, so the caller's button takes the outer end and the shortcuts
        // button sits to its left.
        row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
            set_horizontal_spacing(end, 6.0f);
            if (sheet.show_caller_button && show_button(end, sheet.caller_button).clicked) choice = kAboutCallerButton;
            if (sheet.show_shortcuts && show_button(end, shortcuts).clicked) choice = kAboutShortcuts;
        });
    };
    const auto footer = [&](Ui& footer_region) {
        const toolkit::Painter painter = footer_region.painter();
        const toolkit::FontId link_font{11.0f, footer_region.style().text_font(toolkit::TextStyle::Body).family};
        // Each 6.0 stands for the item spacing set in `links` and `buttons`. A notice of 200 and a
        // privacy link of 70 make 276; a website link of 45 brings 327 and a button of 80 brings
        // 413, which fits on one row in 480 points but not in 400.
        float width = measure_text(painter, std::string(texts[DialogText::LegalNotice]), link_font) + 6.0f +
                      measure_text(painter, std::string(texts[DialogText::PrivacyPolicy]), link_font);
        if (show_website) width += 6.0f + measure_text(painter, std::string(website_label), link_font);
        const auto button_width = [&](const ButtonSpec& button) {
            return 6.0f + button_layout(button, footer_region, theme, theme.text).widths.width;
        };
        if (sheet.show_caller_button) width += button_width(sheet.caller_button);
        if (sheet.show_shortcuts) width += button_width(shortcuts);
        if (width <= footer_region.available_size().x) {
            centred_row(footer_region, [&](Ui& row) {
                links(row);
                buttons(row);
            });
            return;
        }
        // Long legal lines and translations: the links keep their row, the buttons take one below.
        centred_row(footer_region, links);
        // Without an enabled button there is no second row, which would otherwise be empty.
        if (sheet.show_caller_button || sheet.show_shortcuts) centred_row(footer_region, buttons);
    };
    const SheetOutcome<AboutBody> outcome = present_dialog_sheet(ctx, spec, body, footer);
    uint8_t decision = kAboutOpen;
    // The first match wins. A copy made in the same frame as a close request therefore reports the
    // copy, and a footer button outranks closing.
    if (outcome.value.copied) decision = kAboutCopied;
    else if (outcome.value.open_folder) decision = kAboutOpenFolder;
    else if (choice != kAboutOpen) decision = choice;
    else if (outcome.close_requested) decision = kAboutClosed;
    return latch_decision(ctx, sheet.id.child("decision"), kAboutOpen, decision);
}

}  // namespace veltrane::ui_kit
