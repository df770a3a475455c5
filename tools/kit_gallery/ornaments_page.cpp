/*
 * Sets out the small decorative pieces of the dialogs in two columns: icon tiles on the left, then
 * tag pills, dividers, copy buttons and shortened texts on the right. Each helper adds its rows to
 * the column it is given, so the order of the calls is the order on the page. Moving parts are
 * given fixed values instead of a running clock, which keeps them still. For the copy buttons this
 * means writing a start time into the context's memory just before each is drawn.
 */
#include "tools/kit_gallery/ornaments_page.h"

#include <string>

#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/dialogs/motion.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::IconId;
using ui_kit::TextLayout;

constexpr ui_kit::IconTone kOrnamentsTones[] = {ui_kit::kToneNeutral, ui_kit::kToneAccent, ui_kit::kToneSuccess,
                                       ui_kit::kToneWarning, ui_kit::kToneDanger};
// Paired by index with the tones above; tiles reads both with the same i, up to 5.
constexpr IconId kToneIcons[] = {IconId::Info, IconId::Download, IconId::CheckCircle, IconId::Warning, IconId::Alert};

void tiles(Ui& ui, const ui_kit::KitTheme& theme) {
    for (const bool arc : {false, true}) {
        page_caption(ui, arc ? "Icon tiles with the turning arc" : "Icon tiles at sides 20, 38 and 80");
        for (const float side : {20.0f, 38.0f, 80.0f}) {
            ui.horizontal([&](Ui& row) {
                for (int i = 0; i < 5; ++i) {
                    // The last value grows by 0.15 a tile, from 0 to 0.6, so the arcs in a row
                    // stand at different points of their turn.
                    ui_kit::show_icon_tile(row, theme, kToneIcons[i], {side, kOrnamentsTones[i], arc, 0.15f * static_cast<float>(i)});
                }
            });
        }
    }
}

void pills(Ui& ui, const ui_kit::KitTheme& theme) {
    const char* texts[] = {"MIT", "v2.4.0", "Stable", "Beta", "GPL-3.0"};
    page_caption(ui, "Tag pills: plain, with an icon, with the dot, with both");
    // The four kinds act as two switches: odd ones get the icon, and 2 and 3 get the dot. So 0 is
    // plain, 1 has the icon, 2 the dot and 3 both, in the order of the caption.
    for (int kind = 0; kind < 4; ++kind) {
        ui.horizontal([&](Ui& row) {
            for (int i = 0; i < 5; ++i) {
                const IconId icon = kind % 2 == 1 ? IconId::Tag : ui_kit::kNoIconId;
                ui_kit::show_tag_pill(row, theme, texts[i], {icon, kOrnamentsTones[i], kind >= 2, 0.2f * static_cast<float>(i)});
            }
        });
    }
    page_caption(ui, "Dividers");
    ui_kit::show_divider(ui, theme);
    ui.add_space(8.0f);
    // The scope confines the 120-point limit to this one divider; set on the column itself, it
    // would also narrow everything added later.
    ui.scope([&](Ui& narrow) {
        narrow.set_max_width(120.0f);
        ui_kit::show_divider(narrow, theme);
    });
}

// Copy buttons held at rest, copied (0.9 s after the copy) and mid-pulse (0.23 s after it).
void copy_buttons(Ui& ui, Context& ctx) {
    page_caption(ui, "Copy button: at rest, copied, mid-pulse");
    const ui_kit::DialogTexts& texts = ui_kit::dialog_texts(ctx);
    const std::string label(texts[ui_kit::DialogText::CopyInfo]);
    ui.horizontal([&](Ui& row) {
        row.set_item_spacing({24.0f, 0.0f});
        // Seconds since the copy; a negative value means no copy, and then nothing is written.
        const double since[] = {-1.0, 0.9, 0.23};
        for (int i = 0; i < 3; ++i) {
            const WidgetId id = WidgetId::from_text("gallery.copy").child(std::to_string(i));
            // The copy's start under the button's own key, so the page shows a fixed moment.
            if (since[i] >= 0.0) ctx.memory().write(id.child("dk-copy-t0"), ctx.input().time() - since[i]);
            ui_kit::copy_button(row, id, texts, label, "Veltrane 2.4");
        }
    });
}

void fitted_texts(Ui& ui, const ui_kit::KitTheme& theme) {
    // Contains spaces and an em dash, which takes several bytes in UTF-8, so the cuts are tried on
    // more than plain ASCII.
    const std::string path = "/home/anna/Music/Mastering/2026 — Album sessions/Final mix v3 (long version).wav";
    const FontId font{12.5f, proportional_family()};
    page_caption(ui, "Fitted at the end and at the start: 360, 220 and 90 points");
    for (const float width : {360.0f, 220.0f, 90.0f}) {
        // One 36-point box holds both versions, the end-fitted line at 2 and the start-fitted one
        // at 19, so they can be compared at the same width.
        const Rect rect = ui.allocate_exact_size({width, 36.0f}, Sense::hover()).rect;
        const Painter painter = ui.painter();
        painter.rect_filled(rect, CornerRadius::same(4), theme.surface);
        ui_kit::paint_text_layout(painter, rect.min.x, rect.min.y + 2.0f,
                                  ui_kit::fit_text_end(painter, path, font, width).layout, theme.text);
        ui_kit::paint_text_layout(painter, rect.min.x, rect.min.y + 19.0f, ui_kit::fit_text_start(painter, path, font, width),
                                  theme.text_muted);
    }
    page_caption(ui, "Home folders shortened");
    // Covers a path inside a home folder, the bare folder itself, the macOS and Windows forms, and
    // "/homeless/x", which begins with the same letters as "/home" but is not under it.
    for (const char* home : {"/home/anna/Music/Masters", "/home/anna", "/Users/anna/Desktop/mix.wav", "/homeless/x",
                             "C:\\Users\\anna"}) {
        const TextLayout line = ui_kit::layout_text_line(ui.painter(), std::string(home) + "  →  " +
                                                                          ui_kit::shorten_home_path(home), font);
        // The line is laid out first because its measured size decides how much space to reserve.
        const Rect rect = ui.allocate_exact_size({line->rect.width(), line->rect.height()}, Sense::hover()).rect;
        ui_kit::paint_text_layout(ui.painter(), rect.min.x, rect.min.y, line, theme.text);
    }
}

}  // namespace

void draw_ornaments_page(Context& ctx, const Painter&, const GalleryResources&) {
    Ui left = page_column(ctx, "gallery.ornaments.left", 20, 560);
    // Taken from the left column and used for both, so the two columns are drawn with the same
    // theme.
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(left);
    tiles(left, theme);
    Ui right = page_column(ctx, "gallery.ornaments.right", 600, 560);
    pills(right, theme);
    copy_buttons(right, ctx);
    fitted_texts(right, theme);
}

}  // namespace veltrane::tools
