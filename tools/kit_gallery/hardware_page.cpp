/*
 * Draws a static sheet of hardware controls for inspection: four sections stacked down the page,
 * each given a fixed top-left corner. A section paints its heading, then its dark plate or panels,
 * then the samples, so later shapes land on earlier ones. The values are literals and nothing is
 * kept between frames, so the same theme gives the same picture. The theme supplies the heading
 * and caption colours and the accent of the focus marks; the colours handed to the hardware
 * painters are otherwise constants, the same in dark and light.
 */
#include "tools/kit_gallery/hardware_page.h"

#include <numbers>
#include <string>

#include "app/views/common/meter_pieces.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/knob.h"
#include "studio_kit/components/instrument/knob_cap.h"
#include "studio_kit/components/instrument/knob_cap_texture.h"
#include "studio_kit/components/instrument/rack_material.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using studio_kit::HardwareSkin;
using ui_kit::KitTheme;

// Left edge of all four sections and top of the first; the tops of the other three are literals in
// draw_hardware_page.
constexpr float kHardwareMargin = 24.0f;
const HardwareSkin kSkin{Color32::from_rgb(214, 206, 190), Color32::from_rgb(255, 146, 60), 0};
const Color32 kPanel = Color32::from_rgb(46, 50, 56);

// Each style at radius 48 (value 0.5), 24 (value 0) and 12 (value 1), on a dark plate so the shadows read.
void draw_caps(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Knob caps: radius 48 at 0.5, 24 at 0, 12 at 1");
    const float cell_w = 154.0f;
    const float cell_h = 138.0f;
    // Eight columns of 154 make the plate 1232 wide and two rows of 138 make it 276 high, room for
    // sixteen styles. A larger kCapStyleCount needs another row here and lower tops for the
    // sections below.
    const Rect plate{{at.x, at.y + 22.0f}, {at.x + 8.0f * cell_w, at.y + 22.0f + 2.0f * cell_h}};
    studio_kit::paint_inset_panel(ctx, painter, plate, kPanel, 0);
    // Cells fill row by row: style 10 lands in column 2, row 1, so its cell starts 308 right of
    // and 138 below the plate's corner.
    for (uint8_t style = 0; style < studio_kit::kCapStyleCount; ++style) {
        const Vec2 cell{plate.min.x + static_cast<float>(style % 8) * cell_w, plate.min.y + static_cast<float>(style / 8) * cell_h};
        const Vec2 big{cell.x + 58.0f, cell.y + 62.0f};
        // The three values are the middle and both ends of the range, so one cell shows the
        // pointer at its two limits as well as centred.
        studio_kit::paint_knob_cap(ctx, painter, big, 48.0f, style, studio_kit::knob_direction(0.5f), kSkin.accent);
        studio_kit::paint_knob_cap(ctx, painter, {cell.x + 122.0f, cell.y + 36.0f}, 24.0f, style,
                                   studio_kit::knob_direction(0.0f), kSkin.accent);
        studio_kit::paint_knob_cap(ctx, painter, {cell.x + 122.0f, cell.y + 90.0f}, 12.0f, style,
                                   studio_kit::knob_direction(1.0f), kSkin.accent);
        // Text on the plate takes a fixed light grey instead of the theme's caption colour,
        // because the plate stays dark in the light theme too.
        ui_kit::paint_text(painter, {cell.x + 6.0f, cell.y + cell_h - 6.0f}, Align2::left_bottom(), std::to_string(style),
                           FontId{11.0f, proportional_family()}, Color32::from_rgb(190, 194, 200));
    }
}

void draw_dials(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Dials and tick knobs");
    const Rect plate{{at.x, at.y + 22.0f}, {at.x + 1232.0f, at.y + 142.0f}};
    studio_kit::paint_inset_panel(ctx, painter, plate, kPanel, 1);
    // One sample: side is the edge of the square the knob is painted in, and the label goes below
    // the plate.
    struct Dial {
        float side;
        bool wide;
        uint32_t marker;
        float value;
        uint8_t style;
        const char* label;
    };
    const Dial dials[] = {
        {44, false, 0, 0.3f, 0, "dots"},          {100, false, 1, 0.8f, 4, "dots, marker, arc"},
        {56, true, 0, 0.65f, 11, "wide, small"}, {100, true, 0, 0.2f, 13, "wide, large"},
        {100, true, 0, 0.9f, 6, "wide, arc"},
    };
    float x = plate.min.x + 14.0f;
    for (const Dial& d : dials) {
        // Centres the square in the 120-point plate, then lifts it by 4: a side of 100 starts 6
        // below the plate's top, a side of 44 starts 34 below.
        const Rect rect = Rect::from_min_size({x, plate.min.y + (120.0f - d.side) * 0.5f - 4.0f}, {d.side, d.side});
        // All dials get the same marker value and value_arc, but only the second has a non-zero
        // marker.
        const studio_kit::KnobReading reading{.marker = d.marker, .marker_value = 0.25f, .rect = rect, .value = d.value, .value_arc = 1};
        studio_kit::paint_knob(ctx, painter, reading, d.style, kSkin, d.wide, 0.5f);
        page_caption(painter, t, {x + d.side * 0.5f, plate.max.y + 4.0f}, d.label, Align2::center_top());
        // Advances by the dial's own side plus a gap of 40. The tick knobs carry on from the x
        // this loop leaves, so a wider or added dial pushes them right; the last one now ends 1034
        // into the 1232-point plate.
        x += d.side + 40.0f;
    }
    struct Ticks {
        float diameter;
        uint8_t style;
        bool lit;
        const char* label;
    };
    const Ticks ticks[] = {{26, 1, false, "9 dots"}, {34, 5, false, "11 dots"}, {40, 3, false, "21 ticks"},
                           {44, 6, true, "lit ticks"}, {30, 7, false, "9 ticks"}};
    for (const Ticks& k : ticks) {
        // The square is 30 wider than the knob's diameter, 15 on each side when centred, which
        // leaves room for the ticks around it.
        const Rect rect = Rect::from_min_size({x, plate.min.y + 26.0f}, {k.diameter + 30.0f, k.diameter + 30.0f});
        studio_kit::paint_knob_ticks(ctx, painter, rect, k.diameter, 0.6f, k.style, kSkin, k.lit);
        page_caption(painter, t, {rect.min.x + rect.width() * 0.5f, plate.max.y + 4.0f}, k.label, Align2::center_top());
        x += rect.width() + 24.0f;
    }
}

void draw_materials(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Rack materials in inset panels, and bezels");
    // Indexed by material number, so it needs at least kRackMaterialCount entries, in the order of
    // the materials.
    const char* names[] = {"fine grain", "brushed", "woven", "ribbed grid", "wavy grain", "grille", "soft grain"};
    for (uint8_t c = 0; c < studio_kit::kRackMaterialCount; ++c) {
        const Rect r = Rect::from_min_size({at.x + static_cast<float>(c) * 136.0f, at.y + 22.0f}, {126.0f, 84.0f});
        // The loop index is also the material. The base colour alternates, grey for even and brown
        // for odd, so neighbouring panels differ in more than their grain.
        studio_kit::paint_inset_panel(ctx, painter, r, c % 2 == 0 ? kPanel : Color32::from_rgb(96, 86, 72), c);
        page_caption(painter, t, {r.min.x, r.max.y + 4.0f}, names[c]);
    }
    // Starts the bezels 16 beyond seven material steps of 136; the seven is a literal, so an
    // eighth material would run into them.
    const float bx = at.x + 7.0f * 136.0f + 16.0f;
    const Color32 faces[] = {Color32::from_rgb(180, 170, 150), Color32::from_rgb(60, 130, 120)};
    for (int i = 0; i < 4; ++i) {
        // Column is i % 2 and row is i / 2, so each column keeps one face colour while i < 2
        // raises the top row only: i = 2 is the first colour, sunk, at the left of the second row.
        const Rect r = Rect::from_min_size({bx + static_cast<float>(i % 2) * 140.0f, at.y + 30.0f + static_cast<float>(i / 2) * 40.0f},
                                           {120.0f, 26.0f});
        studio_kit::paint_hardware_bezel(painter, r, faces[i % 2], i < 2);
    }
    page_caption(painter, t, {bx, at.y + 22.0f + 88.0f}, "raised above, sunk below");
}

void draw_meters(Context& ctx, const Painter& painter, const KitTheme& t, Vec2 at) {
    page_heading(painter, t, at, "Meter bars (rms / peak dB) and panel pieces");
    const Rect plate{{at.x, at.y + 22.0f}, {at.x + 1232.0f, at.y + 236.0f}};
    studio_kit::paint_inset_panel(ctx, painter, plate, Color32::from_rgb(30, 33, 37), 5);
    struct Pair {
        float rms, peak;
        const char* label;
    };
    // Levels in dB, with rms never above peak. They run from -60 for both, labelled as no level,
    // to a peak of +0.5, just past 0 dB.
    const Pair pairs[] = {{-60, -60, "none"}, {-30, -20, "-30/-20"}, {-12, -3, "-12/-3"},
                          {-6, -1, "-6/-1"}, {-2, 0.5f, "-2/+0.5"}};
    float x = plate.min.x + 20.0f;
    for (const Pair& p : pairs) {
        const Rect frame{{x - 4.0f, plate.min.y + 12.0f}, {x + 18.0f, plate.min.y + 190.0f}};
        paint_inset_frame(painter, frame, Color32::from_rgb(60, 140, 220));
        // The bar is 12 wide and lies inside the 22-wide frame, 4 short of it at top and bottom.
        // The label is centred on x + 7, the middle of both.
        const MeterBarStyle style{{{x + 1.0f, frame.min.y + 4.0f}, {x + 13.0f, frame.max.y - 4.0f}},
                                  Color32::from_rgb(22, 26, 30), Color32::from_rgb(70, 210, 110),
                                  Color32::from_rgb(245, 200, 50), Color32::from_rgb(250, 60, 40)};
        paint_meter_bar(style, painter, p.rms, p.peak, Color32::from_rgb(40, 150, 210));
        ui_kit::paint_text(painter, {x + 7.0f, frame.max.y + 4.0f}, Align2::center_top(), p.label,
                           FontId{10.0f, proportional_family()}, Color32::from_rgb(190, 194, 200));
        x += 64.0f;
    }
    const Color32 ink = Color32::from_rgb(190, 194, 200);
    // The height of 180 is nine steps of 20, so the ten pairs start on the top edge and end on the
    // bottom one. Pairs 0, 3, 6 and 9 are major.
    const Rect scale{{x, plate.min.y + 12.0f}, {x + 140.0f, plate.min.y + 192.0f}};
    for (int i = 0; i <= 9; ++i) {
        const float y = scale.min.y + static_cast<float>(i) * 20.0f;
        paint_scale_tick_pair(painter, Rect{{scale.min.x, y - 1.0f}, {scale.max.x, y + 1.0f}}, i % 3 == 0, ink);
    }
    ui_kit::paint_text(painter, {scale.min.x + 70.0f, scale.max.y + 4.0f}, Align2::center_top(), "tick pairs, major and minor",
                       FontId{10.0f, proportional_family()}, ink);
    // From here x is a running left edge: the scale's 140 plus a gap of 30, and later the bridge's
    // 260 plus 40.
    x += 170.0f;
    const Rect bridge{{x, plate.min.y + 12.0f}, {x + 260.0f, plate.min.y + 100.0f}};
    paint_inset_frame(painter, bridge, Color32::from_rgb(220, 150, 60));
    // The groove's rectangle has no height; its y is passed again as the last argument.
    for (const float y : {bridge.max.y + 26.0f, bridge.max.y + 44.0f}) paint_groove_line(painter, Rect{{x, y}, {x + 260.0f, y}}, y);
    // Four turns in radians, so the slots can be compared at different angles.
    const float angles[] = {0.0f, 0.4f, std::numbers::pi_v<float> / 4.0f, 1.2f};
    for (int i = 0; i < 4; ++i) paint_screw(painter, x + 20.0f + static_cast<float>(i) * 30.0f, bridge.max.y + 70.0f, angles[i]);
    ui_kit::paint_text(painter, {x, bridge.max.y + 4.0f}, Align2::left_top(), "inset frame, grooves and screws",
                       FontId{10.0f, proportional_family()}, ink);
    x += 300.0f;
    // Hand-made responses with one flag set each, so both marks show at once without a pointer or
    // keyboard touching the page.
    Response focused;
    focused.has_focus = true;
    Response hovered;
    hovered.hovered = true;
    const Color32 accent = t.accent;
    const Response* responses[] = {&focused, &hovered};
    const char* labels[] = {"keyboard focus", "hover"};
    for (int i = 0; i < 2; ++i) {
        const Rect r = Rect::from_min_size({x + static_cast<float>(i) * 150.0f, plate.min.y + 12.0f}, {130.0f, 60.0f});
        paint_inset_frame(painter, r, Color32::from_rgb(120, 120, 120));
        paint_focus_ring(painter, r, *responses[i], accent);
        ui_kit::paint_text(painter, {r.min.x + r.width() * 0.5f, r.max.y + 4.0f}, Align2::center_top(), labels[i],
                           FontId{10.0f, proportional_family()}, ink);
    }
}

}  // namespace

// Reads the theme from the context, so theme_gallery_frame has to run earlier in the frame. Each
// top must clear the section above: the caps' plate ends at 24 + 22 + 276 = 322 and the dials
// start at 332. The page reaches x = 1256 and y = 870, more than the default window_size, so its
// entry needs a larger one to show it whole.
void draw_hardware_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const KitTheme t = ui_kit::theme_for_ctx(ctx);
    draw_caps(ctx, painter, t, {kHardwareMargin, kHardwareMargin});
    draw_dials(ctx, painter, t, {kHardwareMargin, 332.0f});
    draw_materials(ctx, painter, t, {kHardwareMargin, 504.0f});
    draw_meters(ctx, painter, t, {kHardwareMargin, 634.0f});
}

}  // namespace veltrane::tools
