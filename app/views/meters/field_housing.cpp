/*
 * Paints a bezel from the outside in: the surface panel first, then ornaments in its margins, then
 * a shadowed glass that covers their inner ends. paint_field_housing works out the margins and the
 * glass rect once, and the other painters take their positions from those numbers. Ornaments runs
 * twice, with J = -1 and J = 1, and each run is the other turned by half a circle about the
 * centre. Everything goes through a painter clipped to the housing, and the caller gets back the
 * area inside the glass frame for its own drawing.
 */
#include "app/views/meters/field_housing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/views/common/meter_pieces.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/kit_shapes.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

using studio_kit::GradientStop;
using studio_kit::rgb;
using studio_kit::shadow_black;
using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

namespace {

Rect box_around(float x, float y, float half_width, float half_height) {
    return {{x - half_width, y - half_height}, {x + half_width, y + half_height}};
}

// What the ornaments need of the housing: its centre, size, margins and glass.
struct Housing {
    // All in points: w and h are the whole housing, mx and my the margins between its edge and the
    // glass, gw and gh the glass.
    Vec2 centre;
    float w;
    float h;
    float mx;
    float my;
    float gw;
    float gh;
};

// Holds the painter and the housing by reference, so both must outlive it; it is built and used
// within one call of paint_field_housing.
class Ornaments {
public:
    Ornaments(const toolkit::Painter& painter, const Housing& housing, Color32 colour)
        : painter_(painter), housing_(housing), colour_(colour) {}

    // J = -1 paints the left margin and the top one, J = 1 the right and the bottom. Both the x
    // and y offsets are multiplied by J, so the two calls together give a pattern with half-turn
    // symmetry, not a mirror image.
    void paint_side(float J) const {
        const Housing& k = housing_;
        const float cx = k.centre.x;
        const float cy = k.centre.y;
        const float xe = cx + J * k.gw / 2.0f;
        const float ye = cy + J * k.gh / 2.0f;

        for (const float dy : {-1.0f, 1.0f}) {
            paint_housing_rivet(painter_, cx + J * (k.w / 2.0f - 6.8f), cy + dy * (k.h / 2.0f - 6.8f), 3.45f);
        }

        // The offset centres the fan on the middle of the glass: seven traces 4 points apart run
        // from -12 to 12, four run from -6 to 6.
        const bool tall = k.gh > 110.0f;
        const int traces = tall ? 7 : 4;
        const float offset = tall ? 12.0f : 6.0f;
        for (int i = 0; i < traces; ++i) {
            const float yi = cy + J * (4.0f * static_cast<float>(i) - offset);
            // The bend starts at one of three distances in turn, so neighbouring traces do not
            // turn in a single line. The slanted part goes 0.3 mx both across and down, which
            // makes it 45 degrees.
            const float reach = 0.4f * k.mx + 1.6f * static_cast<float>(i % 3);
            const Vec2 end{xe + J * (k.mx - 3.0f), yi + J * 0.3f * k.mx};
            line({{xe, yi}, {xe + J * reach, yi}, {xe + J * (reach + 0.3f * k.mx), yi + J * 0.3f * k.mx}, end}, 0.94f);
            // The lamp reaches from about 0.09 mx inside the glass edge to 0.31 mx outside it; the
            // glass, painted later, hides the inner part.
            paint_housing_lamp(painter_, xe + J * 0.108f * k.mx, yi, 0.4f * k.mx, 2.15f);
            if (i % 2 == 0) paint_housing_rivet(painter_, end.x, end.y, 1.25f);
        }

        for (const float O : {-1.0f, 1.0f}) paint_handle(J, O, xe);

        // Nine traces reach 20 points from the centre plus a 2-point bend. At a glass width of 116
        // the innermost cable below starts at 0.23 × 116 - 3 = 23.7, so the two sets just miss
        // each other; a narrower glass gets five traces, which reach 12.
        const bool wide = k.gw > 116.0f;
        const int edge_traces = wide ? 9 : 5;
        const float c0 = wide ? 4.0f : 2.0f;
        for (int j = 0; j < edge_traces; ++j) {
            const float xj = cx + 5.0f * J * (static_cast<float>(j) - c0);
            const float reach = k.my - 2.4f - 1.6f * static_cast<float>(j % 3);
            const Vec2 end{xj + 2.0f * J, ye + J * reach};
            line({{xj, ye}, {xj, ye + J * 0.51f * k.my}, {xj + 2.0f * J, ye + J * (2.0f + 0.51f * k.my)}, end}, 1.0f);
            paint_housing_lamp(painter_, xj, ye + J * 0.1224f * k.my, 2.75f, 0.51f * k.my);
            if (j % 3 == 1) paint_housing_rivet(painter_, end.x, end.y, 1.35f);
        }

        // Three nested cables on each side of the centre. Each further group starts 2.7 points
        // farther out, runs 2.7 points nearer the glass and stops 5.4 points earlier, so they
        // never cross. With my = 18 they run 15.5, 12.8 and 10.1 points from the glass.
        const float u = k.my - 2.5f;
        const float g = 0.23f * k.gw;
        for (const float R : {-1.0f, 1.0f}) {
            for (int group = 0; group < 3; ++group) {
                const float d = 2.7f * static_cast<float>(group);
                const float x_in = cx + R * J * (g + d - 3.0f);
                const Vec2 end{cx + R * J * (0.475f * k.gw - 2.0f * d), ye + J * (u - d)};
                line({{x_in, ye}, {x_in, ye + J * (u - d - 3.0f)}, {cx + R * J * (g + d), ye + J * (u - d)}, end}, 1.0f);
                if (group != 1) paint_housing_rivet(painter_, end.x, end.y, 1.48f);
            }
        }
    }

private:
    // Takes the points by value so that they can be moved into the path; a fully transparent
    // colour gets a zero stroke width.
    void line(std::vector<Vec2> points, float width) const {
        painter_.add(studio_kit::open_path(std::move(points), colour_.a == 0 ? 0.0f : width, colour_));
    }

    // O picks the upper or lower half of the glass; paint_side passes both, so each side has two
    // handles.
    void paint_handle(float J, float O, float xe) const {
        const Housing& k = housing_;
        const float cy = k.centre.y;
        const float xh = xe + J * 0.58f * k.mx;
        const float yh = cy + J * O * 0.328f * k.gh;
        painter_.rect_stroke(box_around(xh, yh, 3.6f, 5.7f), CornerRadius{}, Stroke{0.73f, rgb(0x92BE93)},
                             toolkit::StrokeKind::Middle);
        const GradientStop brass[] = {{0.0f, rgb(0xE9D9B2)}, {1.0f, rgb(0x9A977D)}};
        studio_kit::paint_gradient_rect(painter_, box_around(xh, yh, 2.3f, 4.4f), false, brass);
        painter_.rect_filled(box_around(xh, yh, 2.3f, 2.3f), CornerRadius{}, rgb(0x151F22));
        // The cables nest like the ones along the edge: j = 0 lies farthest from the glass and
        // runs farthest from the middle. Each one turns 4 points inwards at 45 degrees and then
        // runs level to the glass edge.
        for (int j = 0; j < 3; ++j) {
            const float xs = xe + J * (k.mx - 2.6f - 2.6f * static_cast<float>(j));
            const float yc = cy + J * O * (0.49f * k.gh - 2.9f * static_cast<float>(j));
            line({{xs, cy + J * O * 0.415f * k.gh}, {xs, yc}, {xs - 4.0f * J, yc + 4.0f * J * O}, {xe, yc + 4.0f * J * O}},
                 1.0f);
        }
    }

    const toolkit::Painter& painter_;
    const Housing& housing_;
    Color32 colour_;
};

void paint_glass(const toolkit::Painter& painter, const Rect& glass, Color32 tint) {
    struct Shadow {
        float down;
        float grow;
        uint8_t alpha;
    };
    // Widest and faintest first, so the overlapping layers darken towards the glass. Each layer
    // moves down by more than it grows (3 against 2.2), so no shadow shows above the top edge.
    for (const Shadow& s : {Shadow{3.0f, 2.2f, 48}, Shadow{2.0f, 1.0f, 83}, Shadow{1.0f, 0.6f, 151}}) {
        const Rect moved{{glass.min.x, glass.min.y + s.down}, {glass.max.x, glass.max.y + s.down}};
        painter.rect_filled(studio_kit::grown(moved, s.grow), CornerRadius::same(1), shadow_black(s.alpha));
    }
    const GradientStop face[] = {{0.0f, rgb(0x72777A)},  {0.025f, rgb(0x313A3B)}, {0.19f, rgb(0x1B2224)},
                                 {0.94f, rgb(0x14171C)}, {1.0f, rgb(0x383C41)}};
    studio_kit::paint_gradient_rect(painter, glass, false, face);
    painter.rect_stroke(studio_kit::grown(glass, 0.45f), CornerRadius::same(1), Stroke{1.0f, rgb(0x090E11)},
                        toolkit::StrokeKind::Middle);
    paint_inset_frame(painter, studio_kit::grown(glass, -2.0f), tint);
}

}  // namespace

std::optional<Rect> paint_field_housing(toolkit::Context& ctx, const FieldHousingColours& colours,
                                        const toolkit::Painter& outer, const Rect& rect) {
    const float w = rect.width();
    const float h = rect.height();
    // The size test is negated as a whole so that a NaN side fails it too. At the 44 × 38 minimum
    // the margins are 12 and 10, the glass is 20 × 18 and the returned screen is still 8 × 6.
    if (!studio_kit::drawable_rect(rect) || !(w >= 44.0f && h >= 38.0f)) return std::nullopt;
    const toolkit::Painter painter = outer.with_clip_rect(rect);

    // The margins follow the size only between the limits: mx grows for widths of about 126 to
    // 232, my for heights of about 102 to 184.
    const float mx = std::clamp(0.095f * w, 12.0f, 22.0f);
    const float my = std::clamp(0.098f * h, 10.0f, 18.0f);
    const Rect glass{{rect.min.x + mx, rect.min.y + my}, {rect.max.x - mx, rect.max.y - my}};

    studio_kit::paint_inset_panel(ctx, painter, rect, colours.housing, 0);
    if (w > 105.0f && h > 76.0f) {
        // Derived from the housing colour, so the traces follow a change of theme; the brass parts
        // keep fixed colours.
        const Color32 ornament =
            studio_kit::scale_colour(studio_kit::mix_toward(colours.housing, rgb(0x9CF89E), 0.38f), 0.79f);
        const Housing housing{(rect.min + rect.max) * 0.5f, w, h, mx, my, glass.width(), glass.height()};
        const Ornaments ornaments(painter, housing, ornament);
        ornaments.paint_side(-1.0f);
        ornaments.paint_side(1.0f);
    }
    // Has to come after the ornaments, whose lamps and traces reach the glass edge or cross it.
    paint_glass(painter, glass, colours.glass_tint);
    return studio_kit::grown(glass, -6.0f);
}

void paint_housing_lamp(const toolkit::Painter& painter, float x, float y, float width, float height) {
    const Rect lamp = box_around(x, y, width / 2.0f, height / 2.0f);
    painter.rect_filled(studio_kit::grown(lamp, 0.65f), CornerRadius{}, rgb(0x0A2019));
    // The flag turns the gradient with the lamp's shape: with 12-point margins a side lamp of 4.8
    // × 2.15 passes false, an edge lamp of 2.75 × 6.1 passes true.
    const GradientStop brass[] = {
        {0.0f, rgb(0x9C723D)}, {0.32f, rgb(0xFFE7A3)}, {0.76f, rgb(0xE6B657)}, {1.0f, rgb(0x976534)}};
    studio_kit::paint_gradient_rect(painter, lamp, width < height, brass);
}

// Discs stacked from the largest down, so the order matters: dark rim, brass body, bright ring,
// dark middle set 0.3 lower. The radius must stay above 0.35 for the ring; the smallest used here
// is 1.25.
void paint_housing_rivet(const toolkit::Painter& painter, float x, float y, float radius) {
    painter.circle_filled({x, y}, radius + 1.0f, rgb(0x062E20));
    painter.circle_filled({x, y}, radius, rgb(0xC69855));
    painter.circle_stroke({x, y}, radius - 0.35f, Stroke{0.8f, rgb(0xFFE797)});
    painter.circle_filled({x, y + 0.3f}, 0.6f * radius, rgb(0x081613));
}

}  // namespace veltrane
