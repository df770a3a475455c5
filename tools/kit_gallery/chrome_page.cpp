/*
 * Paints five sample windows in a two-column grid to show the title band and window buttons in
 * their different states. The page function holds the table of states and works out each position;
 * draw_window paints one window from one entry. The live entry runs the real window controls in a
 * Ui region, while the others paint each button directly from the entry's flags, so that states
 * such as hovering can be seen without a pointer.
 */
#include "tools/kit_gallery/chrome_page.h"

#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/shell/product_mark.h"
#include "ui_kit/shell/window_controls.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::KitTheme;
using ui_kit::WindowControlKind;

constexpr float kTitleBand = 36.0f;
constexpr Vec2 kWindowSize{420.0f, 150.0f};

// One window's caption and flags. The hovered flag counts only for the painted windows: the live
// one does not pass it on.
struct ChromeState {
    const char* caption;
    bool active;
    bool hovered;  // drawn as while the pointer is over the strip
    bool maximized;
    bool live;  // shown as the program shows it; the buttons' ids are fixed, so one window on the page
};

// One borderless window: the page background, a title band with the product mark and name and the buttons at its
// right end, and the caption below.
void draw_window(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at, const ChromeState& state) {
    const Rect window = Rect::from_min_size(at, kWindowSize);
    const Rect band = Rect::from_min_size(at, {kWindowSize.x, kTitleBand});
    painter.rect_filled(window, CornerRadius::same(8), t.background);
    painter.rect_filled(band, CornerRadius{8, 8, 0, 0}, t.raised);
    painter.line_segment({band.min.x, band.max.y}, {band.max.x, band.max.y}, {1.0f, t.border});
    // Stroked after both fills, since the band would otherwise cover the top of the border.
    painter.rect_stroke(window, CornerRadius::same(8), {1.0f, t.border}, StrokeKind::Inside);
    const FontId title{13.0f, named_family(ui_kit::kEmphasisFamily)};
    // The mark is 20 high in a band of 36, so an offset of 8 centres it: (36 - 20) / 2. It ends at
    // 30 from the left, and the name starts 8 further on, at 38.
    ui_kit::paint_product_mark(ctx, painter, Rect::from_min_size({band.min.x + 10.0f, band.min.y + 8.0f}, {20.0f, 20.0f}));
    ui_kit::paint_text(painter, {band.min.x + 38.0f, band.min.y + kTitleBand * 0.5f}, Align2::left_center(), "Veltrane",
                       title, state.active ? t.text : t.text_muted);
    ui_kit::paint_text(painter, {window.min.x + 14.0f, window.max.y - 14.0f}, Align2::left_bottom(), state.caption,
                       FontId{11.0f, proportional_family()}, t.text_muted);

    // The strip's top left corner: its right end stays 14 short of the band's right edge, and its
    // height is centred in the band.
    const Vec2 strip{band.max.x - 14.0f - ui_kit::kWindowControlsWidth, band.min.y + (kTitleBand - ui_kit::kWindowControlsHeight) * 0.5f};
    if (state.live) {
        // The region runs from the strip's corner to the band's lower right corner, so the
        // controls are laid out where the painted ones stand in the other windows.
        Ui region(ctx, UiOptions::at({strip, band.max}));
        ui_kit::show_window_controls(region, t, state.maximized, state.active,
                                     ui_kit::window_control_texts(ui_kit::language::English));
        return;
    }
    const WindowControlKind order[] = {WindowControlKind::Minimize, WindowControlKind::Maximize, WindowControlKind::Close};
    for (int i = 0; i < 3; ++i) {
        // The first centre lies one radius inside the strip and each further one a pitch to the
        // right; the rectangle below extends 10 to each side and 13 up and down from it.
        const float cx = strip.x + ui_kit::kWindowControlPitch * static_cast<float>(i) + ui_kit::kWindowControlRadius;
        const float cy = strip.y + ui_kit::kWindowControlsHeight * 0.5f;
        // The empty Response carries no interaction, so the look depends on the flags alone.
        ui_kit::paint_window_control(painter, t, Rect{{cx - 10.0f, cy - 13.0f}, {cx + 10.0f, cy + 13.0f}}, order[i],
                                     state.maximized, state.active, state.hovered, Response{});
    }
}

}  // namespace

void draw_chrome_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    const ChromeState states[] = {
        {"Active (live: point at the buttons)", true, false, false, true},
        {"Inactive", false, false, false, false},
        {"Active, pointer over the buttons", true, true, false, false},
        {"Maximized, pointer over the buttons: the arrows point inwards", true, true, true, false},
        {"Inactive, pointer over the buttons", false, true, false, false},
    };
    for (int i = 0; i < 5; ++i) {
        // The remainder gives the column and the quotient the row. Entry 3 is in column 1, row 1,
        // at x = 24 + 444 = 468 and y = 24 + 174 = 198; entry 4 starts the third row at x = 24, y
        // = 372.
        const Vec2 at{24.0f + static_cast<float>(i % 2) * (kWindowSize.x + 24.0f),
                      24.0f + static_cast<float>(i / 2) * (kWindowSize.y + 24.0f)};
        draw_window(ctx, painter, t, at, states[i]);
    }
}

}  // namespace veltrane::tools
