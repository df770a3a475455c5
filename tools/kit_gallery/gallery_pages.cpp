/*
 * Holds the table of gallery pages, the steps that prepare, theme and time one of them, and three
 * pages drawn straight onto the painter: shapes, colours and fonts. An entry pairs a name with a
 * draw function, and its flags decide which fonts set_up_gallery_page installs, which theme
 * theme_gallery_frame applies and how long screenshot_timing waits. Set-up resolves the language
 * before it installs fonts, and pages with named font families need those fonts before they draw.
 * Small text helpers and the sample picture at the end serve the pages.
 */
#include "tools/kit_gallery/gallery_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numbers>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/text_painting.h"
#include "app/shell/decor_fonts.h"
#include "tools/kit_gallery/analysis_page.h"
#include "tools/kit_gallery/analysis_panel_page.h"
#include "tools/kit_gallery/analysis_plot_page.h"
#include "tools/kit_gallery/app_sheets_page.h"
#include "tools/kit_gallery/buttons_page.h"
#include "tools/kit_gallery/chrome_page.h"
#include "tools/kit_gallery/fields_page.h"
#include "tools/kit_gallery/file_chooser_page.h"
#include "tools/kit_gallery/frames_page.h"
#include "tools/kit_gallery/hardware_page.h"
#include "tools/kit_gallery/icons_page.h"
#include "tools/kit_gallery/images_page.h"
#include "tools/kit_gallery/dialog_sheets_page.h"
#include "tools/kit_gallery/info_sheets_page.h"
#include "tools/kit_gallery/input_sheets_page.h"
#include "tools/kit_gallery/modal_page.h"
#include "tools/kit_gallery/menus_page.h"
#include "tools/kit_gallery/meter_parts_page.h"
#include "tools/kit_gallery/meters_page.h"
#include "tools/kit_gallery/controls_pane_page.h"
#include "tools/kit_gallery/numbers_page.h"
#include "tools/kit_gallery/ornaments_page.h"
#include "tools/kit_gallery/parameter_dials_page.h"
#include "tools/kit_gallery/plate_page.h"
#include "tools/kit_gallery/plates_page.h"
#include "tools/kit_gallery/progress_sheets_page.h"
#include "tools/kit_gallery/response_faces_page.h"
#include "tools/kit_gallery/sheets_page.h"
#include "tools/kit_gallery/stereo_field_page.h"
#include "tools/kit_gallery/start_screen_page.h"
#include "tools/kit_gallery/switches_page.h"
#include "tools/kit_gallery/stage_faces_page.h"
#include "tools/kit_gallery/panes_page.h"
#include "tools/kit_gallery/cjk_faces_page.h"
#include "tools/kit_gallery/strings_page.h"
#include "tools/kit_gallery/studio_text_page.h"
#include "tools/kit_gallery/theme_page.h"
#include "tools/kit_gallery/timeline_page.h"
#include "tools/kit_gallery/transport_bars_page.h"
#include "tools/kit_gallery/toolkit_page.h"
#include "tools/kit_gallery/studio_page.h"
#include "tools/kit_gallery/library_pane_page.h"
#include "tools/kit_gallery/hosted_studio_page.h"
#include "tools/kit_gallery/report_centre_page.h"
#include "tools/kit_gallery/update_dialog_page.h"
#include "tools/kit_gallery/update_page.h"
#include "tools/kit_gallery/value_strip_page.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kCell = 180.0f;
constexpr float kGalleryPagesMargin = 20.0f;

// A cell is 180 wide and 0.8 × 180 = 144 high, with a margin of 20 before each one. So cell(1, 2)
// starts at x = 20 + 1 × 200 = 220 and y = 20 + 2 × 164 = 348.
Rect cell(int column, int row) {
    const Vec2 min{kGalleryPagesMargin + column * (kCell + kGalleryPagesMargin), kGalleryPagesMargin + row * (kCell * 0.8f + kGalleryPagesMargin)};
    return Rect::from_min_size(min, {kCell, kCell * 0.8f});
}

Vec2 centre(const Rect& r) { return (r.min + r.max) * 0.5f; }

// Fills a fixed grid of five columns and three rows that does not adapt to the window. Only fg and
// the card over the shadow follow dark mode; accent and warm are the same in both.
void draw_shapes(Context& ctx, const Painter& painter, const GalleryResources& res) {
    const bool dark = ctx.style()->visuals.dark_mode;
    const Color32 fg = dark ? Color32::from_rgb(230, 232, 240) : Color32::from_rgb(30, 32, 40);
    const Color32 accent = Color32::from_rgb(79, 93, 240);
    const Color32 warm = Color32::from_rgb(250, 120, 108);

    // Row 0: per-corner radii, the three stroke kinds.
    painter.rect_filled(cell(0, 0), CornerRadius{0, 12, 28, 60}, accent);
    const StrokeKind kinds[] = {StrokeKind::Inside, StrokeKind::Middle, StrokeKind::Outside};
    for (int i = 0; i < 3; ++i) {
        const Rect r = cell(1 + i, 0);
        const Rect inner{r.min + Vec2{20, 20}, r.max - Vec2{20, 20}};
        // The 8 point stroke lies wholly within the rectangle, 4 points to either side of its
        // edge, or wholly outside. The thin line drawn afterwards marks the edge itself, so the
        // three can be compared, and the inset of 20 keeps the outer stroke inside the cell.
        painter.add(RectShape{inner, CornerRadius::same(10), scale_colour(accent, 0.35f), {8, warm}, kinds[i]});
        painter.rect_stroke(inner, CornerRadius::same(10), {1, fg}, StrokeKind::Middle);  // the rectangle itself
    }
    // A pill.
    const Rect pill = cell(4, 0);
    // The bar is 144 − 80 = 64 high, so a radius of 32 already makes full half circles. The 255
    // asks for more than fits, and the pill shape relies on the painter limiting it.
    painter.rect_filled({pill.min + Vec2{0, 40}, pill.max - Vec2{0, 40}}, CornerRadius::same(255), warm);

    // Row 1: circles, paths, dashed and per-vertex-coloured strokes.
    const Rect c = cell(0, 1);
    painter.circle_filled(centre(c), 50, accent);
    painter.circle_stroke(centre(c), 60, {3, fg});
    const Rect p = cell(1, 1);
    std::vector<Vec2> zigzag;
    for (int i = 0; i <= 8; ++i) {
        // Nine points an eighth of the width apart. Odd ones lie 30 below the top and even ones 30
        // above the bottom, so the line starts and ends low.
        zigzag.push_back({p.min.x + i * p.width() / 8, p.min.y + (i % 2 ? 30.0f : p.height() - 30.0f)});
    }
    painter.add(PathShape{zigzag, false, {}, {2.5f, fg, {}}});
    const Rect hex = cell(2, 1);
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        // Six corners 60 degrees apart at radius 60, the first one directly right of the centre.
        // The first corner is not repeated at the end because the path is added as closed.
        const float a = std::numbers::pi_v<float> / 3 * i;
        hexagon.push_back(centre(hex) + Vec2{std::cos(a) * 60, std::sin(a) * 60});
    }
    painter.add(PathShape{hexagon, true, scale_colour(warm, 0.6f), {2, fg, {}}});
    const Rect d = cell(3, 1);
    // Runs across and then down the right side, so the dashes are also seen going round a corner.
    painter.dashed_line({d.min + Vec2{0, 30}, {d.max.x, d.min.y + 30}, d.max - Vec2{0, 30}}, {2, fg}, 10, 6);
    const Rect g = cell(4, 1);
    std::vector<Vec2> wave;
    // 65 points cover one full sine period of height 50 about the centre line. As y grows
    // downwards, the first half of the curve dips below that line.
    for (int i = 0; i <= 64; ++i) {
        const float t = i / 64.0f;
        wave.push_back({g.min.x + t * g.width(), centre(g).y + std::sin(t * 2 * std::numbers::pi_v<float>) * 50});
    }
    // Gives each vertex a colour by how far across the shape's bounds it lies: red with some green
    // at the left, (255, 80, 0), to blue at the right, (0, 80, 255). The max avoids a division by
    // zero for bounds without width, and the casts need t in 0 to 1, which holds for positions
    // inside the bounds.
    auto ramp = std::make_shared<const VertexColorFn>([](const Rect& bounds, Vec2 pos) {
        const float t = (pos.x - bounds.min.x) / std::max(1.0f, bounds.width());
        return Color32::from_rgb(static_cast<uint8_t>(255 * (1 - t)), 80, static_cast<uint8_t>(255 * t));
    });
    painter.add(PathShape{wave, false, {}, {4, {}, ramp}});

    // Row 2: gradient mesh, shadows, image, clipping, opacity.
    const Rect m = cell(0, 2);
    // The triangles refer to vertices by the order they were added: 0 top left, 1 top right, 2
    // bottom left, 3 bottom right. Both use 1 and 2, so they meet along that diagonal and cover
    // the cell without a gap.
    Mesh gradient;
    gradient.add_vertex(m.min, Color32::from_rgb(255, 60, 60));
    gradient.add_vertex({m.max.x, m.min.y}, Color32::from_rgb(60, 255, 60));
    gradient.add_vertex({m.min.x, m.max.y}, Color32::from_rgb(60, 60, 255));
    gradient.add_vertex(m.max, Color32::from_rgb(255, 255, 255));
    gradient.add_triangle(0, 1, 2);
    gradient.add_triangle(2, 1, 3);
    painter.add(MeshShape{gradient});

    const Rect s = cell(1, 2);
    const Rect card{s.min + Vec2{25, 25}, s.max - Vec2{25, 25}};
    // The shadow goes first so that the card covers its middle and only the soft edge remains
    // visible.
    painter.shadow(card, CornerRadius::same(8), Shadow{4, 8, 20, 2, {0, 0, 0, 140}});
    painter.rect_filled(card, CornerRadius::same(8), dark ? Color32::from_rgb(40, 44, 56) : Color32::from_rgb(255, 255, 255));

    const Rect i = cell(2, 2);
    // Without a picture the cell stays empty. The corners {0, 0} and {1, 1} take the whole
    // picture, and the white tint leaves its colours as they are.
    if (res.image) painter.image(res.image->id(), {i.min + Vec2{10, 10}, i.max - Vec2{10, 10}}, {{0, 0}, {1, 1}}, Color32::from_rgb(255, 255, 255));

    const Rect clip = cell(3, 2);
    // The circle is centred on the corner of the clip rectangle, so just a quarter of it shows.
    // The outline uses the unclipped painter because its stroke lies outside that rectangle and
    // would be cut away.
    const Painter clipped = painter.with_clip_rect({clip.min + Vec2{20, 20}, clip.max - Vec2{20, 20}});
    clipped.circle_filled(clip.min + Vec2{20, 20}, 70, warm);
    painter.rect_stroke({clip.min + Vec2{20, 20}, clip.max - Vec2{20, 20}}, {}, {1, fg}, StrokeKind::Outside);

    const Rect o = cell(4, 2);
    // Opacity falls from 1 to 0.75, 0.5 and 0.25. Each step moves 40 right and 25 down, less than
    // the 80 by 60 size, so neighbours overlap and their blending shows.
    for (int k = 0; k < 4; ++k) {
        painter.with_opacity(1.0f - k * 0.25f)
            .rect_filled(Rect::from_min_size(o.min + Vec2{k * 40.0f, k * 25.0f}, {80, 60}), CornerRadius::same(6), accent);
    }
}

void draw_colours(Context& ctx, const Painter& painter, const GalleryResources&) {
    // Byte scaling above linear-light scaling of a few palette colours, and the colour darkened by black
    // of rising opacity beside them, one row each; the swatches shrink to fit the window.
    const Color32 palette[] = {Color32::from_rgb(79, 93, 240), Color32::from_rgb(250, 120, 108),
                               Color32::from_rgb(52, 211, 153), Color32::from_rgb(251, 191, 36),
                               Color32::from_rgb(244, 245, 250)};
    constexpr int kSteps = 10;
    constexpr int kRows = static_cast<int>(std::size(palette));
    const Rect screen = ctx.input().screen_rect();
    // Two blocks of ten columns share the width left by three margins. A window 1000 wide gives
    // (1000 − 60) / 20 = 47 per column; from 1260 on the pitch stays at 60.
    const float pitch = std::min(60.0f, (screen.width() - 3.0f * kGalleryPagesMargin) / (2.0f * kSteps));
    // Five rows share the height below the top margin: 720 gives 700 / 5 = 140, which is also the
    // limit.
    const float row_height = std::min(140.0f, (screen.height() - kGalleryPagesMargin) / kRows);
    const float swatch = pitch - 8.0f;
    // At a row height of 140 this is 56, so the pair with its gap takes 56 + 8 + 56 = 120 and
    // leaves 20 before the next row.
    const float half = (row_height - 28.0f) / 2.0f;  // the two swatches of a column, 8 apart
    const float blend_left = kGalleryPagesMargin + kSteps * pitch + kGalleryPagesMargin;
    for (int row = 0; row < kRows; ++row) {
        for (int step = 0; step < kSteps; ++step) {
            // Runs from 1.0 at step 0 to 0.1 at step 9, so the first swatch is the palette colour
            // itself and none is scaled to black.
            const float f = 1.0f - static_cast<float>(step) / kSteps;
            const Vec2 at = screen.min + Vec2{kGalleryPagesMargin + step * pitch, kGalleryPagesMargin + row * row_height};
            painter.rect_filled(Rect::from_min_size(at, {swatch, half}), CornerRadius::same(4), scale_colour(palette[row], f));
            painter.rect_filled(Rect::from_min_size(at + Vec2{0, half + 8.0f}, {swatch, half}), CornerRadius::same(4),
                                linear_scale_colour(palette[row], f));
            const Vec2 blend_at = screen.min + Vec2{blend_left + step * pitch, kGalleryPagesMargin + row * row_height};
            // As high as the two scaled swatches with their gap, so the rows line up. The opacity
            // of the black goes from 0 to 9 × 25 = 225, which fits a byte and stops short of full
            // cover.
            painter.rect_filled(Rect::from_min_size(blend_at, {swatch, 2.0f * half + 8.0f}), {},
                                blend_over(palette[row], Color32::from_unmultiplied(0, 0, 0, static_cast<uint8_t>(step * 25))));
        }
    }
}

// Lays out two columns from top to bottom. One running y is moved on by each piece from the
// rectangle or size of the text just placed, so the order of the calls is the order on the page,
// and a change in one piece shifts those after it.
void draw_fonts(Context& ctx, const Painter& painter, const GalleryResources&) {
    // The named families below must be registered before text is laid out with them; the call does
    // nothing when the kit's fonts are already there.
    use_kit_fonts(ctx);
    const Color32 fg = ctx.style()->visuals.widgets.noninteractive.fg_stroke.color;
    const Color32 muted = scale_colour(fg, 0.6f);
    const Color32 accent = Color32::from_rgb(79, 93, 240);
    const FontFamily regular = proportional_family();
    const FontFamily medium = named_family(ui_kit::kButtonFamily);
    const FontFamily semibold = named_family(ui_kit::kEmphasisFamily);
    const char* const pangram = "Sphinx of black quartz, judge my vow — 0123456789";

    // Left column: the weights, monospace, the sizes.
    float y = kGalleryPagesMargin;
    // Puts the caption 15 points above the sample, then moves y to 10 below the bottom of the
    // painted sample. The step therefore follows the real text height of whichever font is passed.
    const auto line = [&](const char* caption, const FontId& font, const char* text) {
        ui_kit::paint_text(painter, {kGalleryPagesMargin, y}, Align2::left_top(), caption, {11.0f, regular}, muted);
        y += 15.0f;
        y = ui_kit::paint_text(painter, {kGalleryPagesMargin, y}, Align2::left_top(), text, font, fg).max.y + 10.0f;
    };
    line("Inter 400", {16.0f, regular}, pangram);
    line("Inter 500 (buttons)", {16.0f, medium}, pangram);
    line("Inter 600 (headings)", {16.0f, semibold}, pangram);
    line("Monospace", {14.0f, monospace_family()}, "fn gain(db: f32) -> f32 { 10f32.powf(db / 20.0) }  // −6.0 dB");
    for (const float size : {9.0f, 10.5f, 12.0f, 13.5f, 15.0f, 18.0f, 21.0f, 24.0f, 27.0f}) {
        // The cast drops the fraction and ".5" is put back when there was one: 10.5 becomes "10.5
        // pt", 12 becomes "12 pt". This holds for whole and half sizes, the kinds in the list.
        const std::string caption = std::to_string(static_cast<int>(size)) + (size != std::floor(size) ? ".5 pt" : " pt");
        const Rect placed = ui_kit::paint_text(painter, {kGalleryPagesMargin + 60.0f, y}, Align2::left_top(), "Loudness −14 LUFS, true peak −1.0 dBTP",
                                               {size, regular}, fg);
        // Painted after the sample because it is centred on the height the sample turned out to
        // have. It ends at 52 and the sample begins at 60, both from the margin.
        ui_kit::paint_text(painter, {kGalleryPagesMargin + 52.0f, (placed.min.y + placed.max.y) / 2.0f}, Align2::right_center(),
                           caption, {10.0f, regular}, muted);
        y = placed.max.y + 4.0f;
    }
    y += 10.0f;
    line("Kerned pairs", {27.0f, regular}, "AVA To Wa Ty Yo LT — Wavy Tower");

    // Right column: wrapped paragraphs, the scripts through the fallback, a shortened line and the anchors.
    const float x = 640.0f;
    const float column = 420.0f;
    // The right column takes over the same y, so whatever belongs to the left one has to be
    // painted before this line.
    y = kGalleryPagesMargin;
    const auto paragraph = [&](std::string text, FontId font) {
        // Laid out before anything is painted, since the frame and the next y need the wrapped
        // height. The frame stands 4 points out at the sides and 2 above and below, and the gap of
        // 14 leaves room for it.
        auto laid_out = painter.layout(LayoutJob::simple(std::move(text), std::move(font), fg, column));
        painter.galley({x, y}, laid_out);
        painter.rect_stroke({{x - 4.0f, y - 2.0f}, {x + column + 4.0f, y + laid_out->size().y + 2.0f}}, {}, {1.0f, muted},
                            StrokeKind::Outside);
        y += laid_out->size().y + 14.0f;
    };
    paragraph("Veltrane finishes a stereo mix: tone, dynamic contour cuts, dynamics, colour, stereo image and a "
              "true-peak limiter, compared with the unprocessed mix and a reference at matched loudness.",
              {13.5f, regular});
    paragraph("响度匹配后，与原始混音和参考曲目进行比较。保存为预设、工程或导出的 WAV 文件。", {13.5f, regular});
    const char* const samples[][2] = {
        {"Latin", "Output ceiling, stereo width, Übersteuerung, élan"},
        {"Cyrillic", "Громкость выхода и стереобаза"},
        {"Simplified Chinese", "输出电平与立体声宽度"},
        {"Traditional Chinese", "輸出電平與立體聲寬度"},
        {"Japanese", "出力レベルとステレオ幅の調整"},
        {"Korean", "출력 레벨과 스테레오 폭"},
        {"Symbols", "… · − ⏵ ↑ ↓ ← →"},
    };
    for (const auto& sample : samples) {
        ui_kit::paint_text(painter, {x, y}, Align2::left_top(), sample[0], {11.0f, regular}, muted);
        // Label and sample start at the same y, and only the larger sample moves it on. The offset
        // of 130 leaves space for the labels.
        y = ui_kit::paint_text(painter, {x + 130.0f, y}, Align2::left_top(), sample[1], {15.0f, regular}, fg).max.y + 8.0f;
    }
    y += 8.0f;
    for (const float width : {420.0f, 240.0f, 120.0f, 40.0f}) {
        const auto fitted = ui_kit::layout_text_elided(painter, "Master bus — final mix, version three (24-bit).wav",
                                                       {13.0f, regular}, width);
        // The tinted bar shows the width the text was allowed, so it is painted before the text.
        // At 420 down to 40 points one can see where the shortening sets in.
        painter.rect_filled(Rect::from_min_size({x, y}, {width, fitted->size().y}), {}, scale_colour(accent, 0.25f));
        painter.galley({x, y}, fitted, fg);
        y += fitted->size().y + 6.0f;
    }
    y += 10.0f;
    const Rect box = Rect::from_min_size({x, y}, {column, 120.0f});
    painter.rect_stroke(box, {}, {1.0f, muted}, StrokeKind::Inside);
    for (const Align ax : {Align::Min, Align::Center, Align::Max}) {
        // The same pair of alignments chooses the point in the box and the corner of the text that
        // is put on it. Text at a Min edge therefore runs inwards and text at a Max edge ends
        // there, which keeps the nine samples inside the box.
        for (const Align ay : {Align::Min, Align::Center, Align::Max}) {
            // Maps an alignment to the low end, middle or high end of a range. With the inset of 6
            // in a box 120 high, the three heights are 6, 60 and 114 below its top.
            const auto at = [](Align a, float lo, float hi) {
                return a == Align::Min ? lo : a == Align::Center ? (lo + hi) / 2.0f : hi;
            };
            const Vec2 anchor{at(ax, box.min.x + 6.0f, box.max.x - 6.0f), at(ay, box.min.y + 6.0f, box.max.y - 6.0f)};
            painter.circle_filled(anchor, 2.0f, accent);
            ui_kit::paint_text(painter, anchor, {ax, ay}, "anchor", {12.0f, semibold}, fg);
        }
    }
}

}  // namespace

// The table is built on the first call and the same one is returned afterwards, so references to
// its entries stay valid while the program runs. Values are given by position, and those left out
// take the defaults of GalleryPageEntry; a new field in the middle of that type would shift them.
// The analysis panel pages come from one function template, whose number has to agree with the
// name beside it.
const std::vector<GalleryPageEntry>& gallery_pages() {
    static const std::vector<GalleryPageEntry> pages = {
        {"shapes", draw_shapes},
        {"colours", draw_colours},
        {"fonts", draw_fonts, true},
        {"toolkit", draw_toolkit_page},
        {"toolkit-modal", draw_toolkit_modal_page},
        {"strings", draw_strings_page, true, {1780.0f, 1560.0f}},
        {"cjk-faces", draw_cjk_faces_page, true, {1180.0f, 520.0f}},
        {"icons", draw_icons_page, true},
        {"icons-2", draw_icons_page_2, true},
        {"icons-designs", draw_icon_designs_page, true, {1180.0f, 860.0f}},
        {"icons-designs-2", draw_icon_designs_page_2, true, {1180.0f, 860.0f}},
        {"theme", draw_theme_page, true},
        {"buttons", draw_buttons_page, true},
        {"fields", draw_fields_page, true, {1380.0f, 760.0f}},
        {"chrome", draw_chrome_page, true, {912.0f, 546.0f}},
        {"numbers", draw_numbers_page, true},
        {"studio-text", draw_studio_text_page, true, {1380.0f, 900.0f}},
        {"sheets", draw_sheets_page, true, {1296.0f, 880.0f}},
        {"images", draw_images_page, true, {1180.0f, 700.0f}},
        {"frames", draw_frames_page, true, {1300.0f, 900.0f}},
        {"modal", draw_modal_page, true, {1000.0f, 620.0f}, false, true},
        {"modal-entrance", draw_modal_entrance_page, true, {1000.0f, 620.0f}},
        {"modal-tones", draw_modal_tones_page, true, {900.0f, 760.0f}},
        {"menus", draw_menus_page, true},
        {"panes", draw_panes_page, true, {1280.0f, 900.0f}},
        {"value-strip", draw_value_strip_page, true, {1100.0f, 700.0f}},
        {"hardware", draw_hardware_page, true, {1280.0f, 900.0f}},
        {"plates", draw_plates_page, true, {1180.0f, 800.0f}, true},
        {"update", draw_update_page, true, {1000.0f, 900.0f}},
        {"dialog-sheet", draw_dialog_sheet_page, true, {1000.0f, 620.0f}, false, true},
        {"dialog-sheet-entrance", draw_dialog_sheet_entrance_page, true, {1000.0f, 620.0f}},
        {"dialog-sheet-bare", draw_bare_sheet_page, true, {1000.0f, 620.0f}, false, true},
        {"dialog-sheet-bare-entrance", draw_bare_sheet_entrance_page, true, {1000.0f, 620.0f}},
        {"analysis", draw_analysis_page, true, {1280.0f, 900.0f}},
        {"switches", draw_switches_page, true, {1280.0f, 900.0f}},
        {"response-faces", draw_response_faces_page, true, {1400.0f, 600.0f}},
        {"stage-faces", draw_stage_faces_page, true, {1400.0f, 980.0f}},
        {"file-chooser", draw_file_chooser_page, true, {1000.0f, 720.0f}},
        {"file-chooser-save", draw_file_chooser_save_page, true, {1000.0f, 720.0f}},
        {"file-chooser-replace", draw_file_chooser_replace_page, true, {1000.0f, 720.0f}},
        {"ornaments", draw_ornaments_page, true, {1180.0f, 760.0f}},
        {"studio", draw_studio_page, true, {1500.0f, 1060.0f}},
        {"analysis-plot", draw_analysis_plot_page, true, {1300.0f, 1020.0f}},
        {"parameter-dials", draw_parameter_dials_page, true, {1400.0f, 500.0f}},
        {"input-sheets", draw_input_sheets_page, true, {1000.0f, 620.0f}, false, true},
        {"input-sheets-confirm", draw_input_sheets_confirm_page, true, {1000.0f, 620.0f}, false, true},
        {"input-sheets-unsaved", draw_input_sheets_unsaved_page, true, {1000.0f, 620.0f}, false, true},
        {"input-sheets-delete", draw_input_sheets_delete_page, true, {1000.0f, 620.0f}, false, true},
        {"input-sheets-saving", draw_input_sheets_saving_page, true, {1000.0f, 620.0f}, false, true},
        {"progress-sheet", draw_progress_sheet_page, true, {1000.0f, 680.0f}},
        {"progress-sheet-indeterminate", draw_progress_sheet_indeterminate_page, true, {1000.0f, 620.0f}},
        {"progress-sheet-cancelling", draw_progress_sheet_cancelling_page, true, {1000.0f, 680.0f}},
        {"timeline", draw_timeline_page, true, {1280.0f, 860.0f}},
        {"stereo-field", draw_stereo_field_page, true, {1632.0f, 1150.0f}},
        {"start-screen", draw_start_screen_page, true, {1700.0f, 1000.0f}},
        {"start-screen-sheet", draw_start_screen_sheet_page, true, {1000.0f, 760.0f}},
        {"app-sheets", draw_app_sheets_page, true, {1120.0f, 1000.0f}, true},
        {"app-sheets-export", draw_app_sheet_export_page, true, {1000.0f, 620.0f}, false, true},
        {"app-sheets-export-choice", draw_app_sheet_export_choice_page, true, {1000.0f, 620.0f}, false, true},
        {"app-sheets-save-choice", draw_app_sheet_save_choice_page, true, {1000.0f, 620.0f}, false, true},
        {"app-sheets-settings", draw_app_sheet_settings_page, true, {1000.0f, 760.0f}, false, true},
        {"controls-pane", draw_controls_pane_page, true, {1220.0f, 1062.0f}},
        {"controls-pane-stages", draw_controls_stages_page, true, {1220.0f, 1062.0f}},
        {"controls-pane-strips", draw_controls_strips_page, true, {1220.0f, 780.0f}},
        {"info-sheets", draw_info_sheets_page, true, {1000.0f, 760.0f}, false, true},
        {"info-sheets-about", draw_info_sheets_about_page, true, {1000.0f, 860.0f}, false, true},
        {"info-sheets-shortcuts", draw_info_sheets_shortcuts_page, true, {1000.0f, 860.0f}, false, true},
        {"info-sheets-shortcuts-filtered", draw_info_sheets_shortcuts_filtered_page, true, {1000.0f, 860.0f}, false, true},
        {"info-sheets-shortcuts-empty", draw_info_sheets_shortcuts_empty_page, true, {1000.0f, 760.0f}, false, true},
        {"info-sheets-notices", draw_info_sheets_notices_page, true, {1000.0f, 860.0f}, false, true},
        {"info-sheets-notices-filtered", draw_info_sheets_notices_filtered_page, true, {1000.0f, 860.0f}, false, true},
        {"analysis-panel-tone", draw_analysis_panel_page<0>, true, {1180.0f, 420.0f}},
        {"analysis-panel-contour", draw_analysis_panel_page<1>, true, {1180.0f, 420.0f}},
        {"analysis-panel-dynamics", draw_analysis_panel_page<2>, true, {1180.0f, 420.0f}},
        {"analysis-panel-image", draw_analysis_panel_page<3>, true, {1180.0f, 420.0f}},
        {"analysis-panel-limit", draw_analysis_panel_page<4>, true, {1180.0f, 420.0f}},
        {"analysis-panel-overview", draw_analysis_panel_page<5>, true, {1180.0f, 420.0f}},
        {"analysis-panel-tone-offline", draw_analysis_panel_page<6>, true, {1180.0f, 420.0f}},
        {"analysis-panel-tone-bypass", draw_analysis_panel_page<7>, true, {1180.0f, 420.0f}},
        {"analysis-panel-tone-reference", draw_analysis_panel_page<8>, true, {1180.0f, 420.0f}},
        {"library-pane", draw_library_pane_page, true, {1140.0f, 1030.0f}, true},
        {"analysis-panel-colour", draw_analysis_panel_page<9>, true, {1180.0f, 420.0f}},
        {"plate", draw_plate_page, true, {1220.0f, 1510.0f}, true},
        {"plate-meters", draw_plate_meters_page, true, {1220.0f, 1800.0f}, true},
        {"plate-windows", draw_plate_windows_page, true, {1220.0f, 1210.0f}, true},
        {"app-sheets-hosted-shortcuts", draw_app_sheet_hosted_shortcuts_page, true, {1000.0f, 860.0f}, false, true},
        {"studio-page", draw_hosted_studio_page, true, {1180.0f, 760.0f}, true},
        {"transport-bar", draw_transport_bar_page, true, {1240.0f, 520.0f}, true},
        {"toolbar", draw_toolbar_page, true, {1240.0f, 520.0f}, true},
        {"status-bar", draw_status_bar_page, true, {1000.0f, 320.0f}},
        {"report-centre", draw_report_centre_page, true, {1160.0f, 1420.0f}, true},
        {"update-dialog", draw_update_dialog_page, true, {1460.0f, 1060.0f}},
        {"meter_parts", draw_meter_parts_page, true, {900.0f, 660.0f}},
        {"meters", draw_meters_page, true, {1060.0f, 810.0f}, true},
    };
    return pages;
}

// For a page that plays in, the first value is too large to be reached, so it cannot cause an
// early shot, and the 2.0 bounds the wait. Other pages take the defaults of ScreenshotTiming.
ScreenshotTiming screenshot_timing(const GalleryPageEntry& page) {
    // A page that plays in is shot once its motion ends; a page that moves for ever still at the timeout.
    if (page.plays_in) return {std::numeric_limits<int>::max(), 2.0};
    return {};
}

// Prepares the context for one page. The tag is passed as a list with a single entry, from a
// callback that yields the languages to choose from. Both font steps look for a family first, so a
// repeated call does not install the same fonts twice.
void set_up_gallery_page(Context& ctx, const GalleryPageEntry& page, std::string_view language_tag) {
    // The language comes first: the kit's fonts take the CJK face of the active language.
    ui_kit::resolve_ui_language(ctx, [&] { return std::vector<std::string>{std::string(language_tag)}; });
    if (page.kit) use_kit_fonts(ctx);
    // The "barlow" family stands for the whole set of decor fonts: once it is present,
    // registration is skipped.
    if (page.decor_fonts && !ctx.fonts().definitions().has_family(named_family("barlow"))) register_decor_fonts(ctx);
}

// The two branches set different things: a kit page gets one of the kit's own themes installed,
// while another page only has the toolkit's light or dark preference changed.
void theme_gallery_frame(Context& ctx, const GalleryPageEntry& page, bool dark) {
    if (page.kit) {
        ui_kit::install_theme(dark ? ui_kit::dark_theme() : ui_kit::light_theme(), ctx, false);
    } else {
        ctx.set_theme_preference(dark ? ThemePreference::Dark : ThemePreference::Light);
    }
}

// Writes two capital hex digits per channel, so (79, 93, 240) gives "#4F5DF0". Alpha is left out,
// and colours that differ only in it get the same text. The seven characters and the terminator
// fit easily in the buffer.
std::string hex_text(Color32 colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

// Uses the kit's emphasis family, so use_kit_fonts must have run on the context before.
void page_heading(const Painter& painter, const ui_kit::KitTheme& theme, Vec2 at, const std::string& text) {
    ui_kit::paint_text(painter, at, Align2::left_top(), text, FontId{13.0f, named_family(ui_kit::kEmphasisFamily)}, theme.text);
}

// The anchor says which point of the text is placed at the given position, so a caption can also
// be centred or end there.
void page_caption(const Painter& painter, const ui_kit::KitTheme& theme, Vec2 at, const std::string& text, Align2 anchor) {
    ui_kit::paint_text(painter, at, anchor, text, FontId{11.0f, proportional_family()}, theme.text_muted);
}

// The emphasis family serves as the sign that the kit's fonts are installed. This lets set-up and
// single pages both call it, in any order, with one installation.
void use_kit_fonts(Context& ctx) {
    if (!ctx.fonts().definitions().has_family(named_family(ui_kit::kEmphasisFamily))) ui_kit::install_kit_fonts(ctx);
}

GalleryResources make_gallery_resources(Context& ctx) {
    // A 64 × 64 picture: a colour ramp under a checkerboard.
    ColorImage image{64, 64, {}};
    // Pixels are appended row by row from the top, and the loops must yield exactly 64 × 64 = 4096
    // of them to match the size given above.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Squares are 8 pixels wide, with a bright one at the top left: at x = 8, y = 0 the
            // sum is 1, which is odd and so dark.
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            // The highest value is 63 × 4 = 252, so the ramps use nearly the full byte range
            // without wrapping round. Red grows to the right and blue downwards.
            const auto r = static_cast<uint8_t>(x * 4), b = static_cast<uint8_t>(y * 4);
            image.pixels.push_back(check ? Color32::from_rgb(r, 200, b) : Color32::from_rgb(r / 2, 60, b / 2));
        }
    }
    // The shapes page enlarges the picture to 160 by 124, where linear filtering softens the edges
    // of the squares.
    return {ctx.textures().load("gallery image", std::move(image), TextureOptions::linear())};
}

}  // namespace veltrane::tools
