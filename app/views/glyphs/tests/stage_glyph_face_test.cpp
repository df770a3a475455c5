// The dial faces read back from recorded shapes: knob sizes and halos, the Overview knob as the kit draws it,
// response faces with and without their backdrop, both faders, the Gain fader's guards and the contour ring
// with its live cut.
#include "app/views/glyphs/stage_glyph_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/views/common/plate_painters.h"
#include "app/views/glyphs/fader_faces.h"
#include "studio_kit/components/instrument/knob.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::ShadowShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted_with_context;

// The contour ring tests need angles in radians, as floats, to match the float geometry they
// check.
constexpr float kGlyphPi = std::numbers::pi_v<float>;
const Color32 kFaceColour = Color32::from_rgb(248, 197, 136);
const Rect kSquare{{100, 100}, {160, 160}};  // m = 60, centre (130, 130)

// The tab picks both the style and the page, so the two cannot disagree within a test. Power and
// the live value stay at the defaults of DialFace: the knob tests expect a lit knob from that, and
// a test that needs another state sets the field afterwards.
DialFace face_of(uint32_t id, DialShape shape, uint8_t tab, uint8_t cap_style = 0) {
    DialFace face;
    face.style = stage_style(tab);
    face.colour = kFaceColour;
    face.parameter_id = id;
    face.shape = shape;
    face.cap_style = cap_style;
    face.page_tab = tab;
    return face;
}

// The marker and reference keep their defaults here; tests about a reference set both on the
// returned state.
KnobState knob_in(Rect rect, float position, bool active = false) {
    KnobState knob;
    knob.knob_rect = rect;
    knob.position = position;
    knob.active = active;
    return knob;
}

// Records one stage_glyph_face call and returns its shapes in paint order, which is why tests may
// index or skip leading shapes. The palette is fixed to the dark one, so a test about palettes has
// to make the call itself.
std::vector<toolkit::ClippedShape> glyph_face_shapes(const DialFace& face, const KnobState& knob,
                                               std::shared_ptr<const ParameterResponse> response = nullptr) {
    return painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& painter) {
        stage_glyph_face(ctx, face, painter, knob, dark_face_palette(), response);
    });
}

// The int{} conversions make the stream print the 8-bit channels as numbers; streamed directly
// they would come out as characters.
std::string colour_text(Color32 c) {
    std::ostringstream out;
    out << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a};
    return out.str();
}

// Each shape's kind, place and colours, for "draws exactly what that painter draws" comparisons.
std::vector<std::string> describe(const std::vector<toolkit::ClippedShape>& shapes) {
    // The comparison is deliberately partial. Clip rectangles are left out, and floats go through
    // the stream's default six significant digits, so differences beyond those compare equal. A
    // change that only affects an omitted field needs its own check.
    std::vector<std::string> lines;
    for (const auto& clipped : shapes) {
        std::ostringstream out;
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // Each shape type has different fields, so the branch must be chosen at compile
                // time; an ordinary if would not compile for the other types.
                if constexpr (std::is_same_v<T, toolkit::RectShape>) {
                    out << "rect " << s.rect.min.x << " " << s.rect.min.y << " " << s.rect.max.x << " " << s.rect.max.y
                        << " " << colour_text(s.fill) << " " << s.stroke.width << " " << colour_text(s.stroke.color);
                } else if constexpr (std::is_same_v<T, CircleShape>) {
                    out << "circle " << s.center.x << " " << s.center.y << " " << s.radius << " " << colour_text(s.fill);
                } else if constexpr (std::is_same_v<T, SegmentShape>) {
                    out << "segment " << s.a.x << " " << s.a.y << " " << s.b.x << " " << s.b.y << " " << s.stroke.width
                        << " " << colour_text(s.stroke.color);
                } else if constexpr (std::is_same_v<T, PathShape>) {
                    // A path is reduced to its point count, the first point's x and the last
                    // point's y, so two curves that differ only in between look the same. The path
                    // must hold at least one point, because front() and back() are read.
                    out << "path " << s.points.size() << " " << s.points.front().x << " " << s.points.back().y << " "
                        << s.stroke.width << " " << colour_text(s.stroke.color) << " " << colour_text(s.fill);
                } else if constexpr (std::is_same_v<T, toolkit::MeshShape>) {
                    out << "mesh " << s.mesh.vertices.size();
                    for (const auto& v : s.mesh.vertices) out << " " << v.pos.x << "," << v.pos.y << "," << colour_text(v.color);
                } else if constexpr (std::is_same_v<T, ShadowShape>) {
                    out << "shadow " << s.rect.min.y << " " << s.blur << " " << colour_text(s.color);
                } else {
                    // Any remaining kind of shape becomes one word, so its content, position and
                    // colour are not compared, only its place in the order.
                    out << "text";
                }
            },
            clipped.shape);
        lines.push_back(out.str());
    }
    return lines;
}

// Checks the halo by itself, then uses the kit's own painter as the reference for everything
// beneath the glyph layer, so the test keeps no copy of the kit's drawing.
TEST(StageGlyphFace, StagePageKnobsSizeAndHalo) {
    const struct {
        uint32_t id;
        float diameter;
    } cases[] = {{13, 41.8f}, {17, 29.92f}, {15, 36.08f}, {28, 41.8f}, {30, 29.92f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DialFace face = face_of(c.id, DialShape::Knob, 2, 3);
        const auto active = glyph_face_shapes(face, knob_in(kSquare, 0.4f, true));
        // at(0) throws when no circle was drawn, which fails the test instead of reading past the
        // end.
        const auto halo = only<CircleShape>(active).at(0);
        // The halo reaches 8 beyond the knob's edge: a diameter of 41.8 gives 20.9 + 8 = 28.9, and
        // 29.92 gives 14.96 + 8 = 22.96.
        EXPECT_NEAR(halo.radius, c.diameter / 2.0f + 8.0f, 1e-4f);
        EXPECT_EQ(halo.center, (Vec2{130, 130}));
        EXPECT_EQ(halo.fill, scale_colour(kFaceColour, 0.2f));
        // Without the halo the knob is the kit's small knob of that diameter, lit while the stage is on.
        const auto inactive = glyph_face_shapes(face, knob_in(kSquare, 0.4f));
        const auto expected = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& painter) {
            studio_kit::paint_knob_ticks(ctx, painter, kSquare, c.diameter, 0.4f, 3, stage_hardware_skin(face.style), true);
        });
        EXPECT_EQ(describe(inactive), describe(expected));
        // Dropping only the first shape also proves the order: the halo has to be painted before
        // the knob, and being active may change nothing else. A halo painted later would leave a
        // mismatch here.
        std::vector<toolkit::ClippedShape> without_halo(active.begin() + 1, active.end());
        EXPECT_EQ(describe(without_halo), describe(expected));
    }
}

TEST(StageGlyphFace, OverviewKnobIsTheKitDialInTheOverviewInk) {
    for (uint32_t id : {0u, 19u}) {
        SCOPED_TRACE(id);
        DialFace face = face_of(id, DialShape::Knob, 6, 5);
        KnobState knob = knob_in(kSquare, 0.3f);
        knob.marker = true;
        knob.reference = 0.5f;
        const auto shapes = glyph_face_shapes(face, knob);
        StageStyle style = stage_style(6);
        // The face is handed the plain style of tab 6, so the two drawings match only if
        // stage_glyph_face replaces the ink with this colour itself.
        style.ink = Color32::from_rgb(255, 237, 207);
        const float amount_default = 100.0f / 150.0f;
        // Ties the literal 100/150 = 0.667 to the real parameter range. If that range changes,
        // this line fails with a clear reason, ahead of the less readable shape comparison.
        EXPECT_NEAR(normalize_parameter(param_spec(ParamId::Amount), 100.0f), amount_default, 1e-6f);
        const auto expected = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& painter) {
            const studio_kit::KnobReading reading{1, 0.5f, kSquare, 0.3f, 1};
            // Only id 0 is drawn with the flag set and with the default position of 0.667; id 19
            // gets false and 0. Both ids are run so that neither treatment can leak into the
            // other.
            studio_kit::paint_knob(ctx, painter, reading, 5, stage_hardware_skin(style), id == 0,
                                   id == 0 ? amount_default : 0.0f);
        });
        EXPECT_EQ(describe(shapes), describe(expected));
        // Two empty recordings would compare equal, so this keeps the check above from passing
        // with nothing drawn.
        EXPECT_FALSE(shapes.empty());
    }
}

TEST(StageGlyphFace, ResponseFacesOnTheirBackdrop) {
    const auto ratio = compute_parameter_response(14, 48000, default_patch());
    const KnobState knob = knob_in({{0, 0}, {120, 90}}, 0.5f);
    // No record: nothing at all, backdrop included.
    EXPECT_TRUE(glyph_face_shapes(face_of(14, DialShape::ResponseFace, 2), knob).empty());

    // A copy of the dark palette with a single entry changed, enough for a face drawn with the
    // wrong palette to show up in the comparison.
    DialPalette light_palette = dark_face_palette();
    light_palette[4] = Color32::from_rgb(20, 20, 20);
    for (uint8_t tab : {0, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(int{tab});
        // Tabs 2, 3 and 5 get the raised panel; 0, 4 and 6 draw straight onto the page. A new tab
        // with a backdrop has to be added both here and in the loop's list.
        const bool backdrop = tab == 2 || tab == 3 || tab == 5;
        KnobState active = knob;
        active.active = true;  // the tint toward palette colour 4 shows which palette was used
        const auto shapes = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& painter) {
            stage_glyph_face(ctx, face_of(14, DialShape::ResponseFace, tab), painter, active, light_palette, ratio);
        });
        const auto expected = painted_with_context([&](toolkit::Context&, const toolkit::Painter& painter) {
            // The panel is the knob rectangle moved in by 6 at the sides and 3 at the top and
            // bottom, and it must come first so that the curve lies over it.
            if (backdrop) paint_raised_panel(painter, {{6, 3}, {114, 87}}, Color32::from_rgb(9, 17, 23));
            // On a backdrop the caller's palette is ignored in favour of the dark one, since the
            // panel's colour is dark and fixed. Without a backdrop the caller's palette must come
            // through unchanged.
            paint_response_face(*ratio, painter, active, backdrop ? dark_face_palette() : light_palette, kFaceColour);
        });
        EXPECT_EQ(describe(shapes), describe(expected));
    }
}

// Draws each fader once and then sorts the recorded shapes by stroke width, because the recording
// carries no names. Changing a stroke width in the painter therefore breaks these lookups even
// when the geometry is right.
TEST(StageGlyphFace, Faders) {
    const Rect tall{{0, 0}, {60, 118}};  // centre (30, 59); travel 100 (Gain: 92)
    const Color32 bar = scale_colour(kFaceColour, 0.12f);
    const struct {
        const char* what;
        uint32_t id;
        bool active;
        bool marker;
        float travel;
        bool value_bar;
        Vec2 cap_half;
    } cases[] = {
        {"compact, inactive", 19, false, false, 100, true, {12.5f, 6.5f}},
        {"compact, active, reference 0.2", 19, true, true, 100, true, {12.5f, 6.5f}},
        {"Gain off Overview, inactive: no bar", 27, false, false, 92, false, {13.5f, 10.5f}},
        {"Gain off Overview, active", 27, true, false, 92, true, {13.5f, 10.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KnobState knob = knob_in(tall, 0.75f, c.active);
        knob.marker = c.marker;
        knob.reference = 0.2f;
        const auto shapes = glyph_face_shapes(face_of(c.id, DialShape::Fader, 2), knob);
        // y grows downwards, so a higher value lies further up: 0.75 gives 59 - 25 = 34 with a
        // travel of 100, and 59 - 23 = 36 with the Gain travel of 92.
        const float value_y = 59.0f + (0.5f - 0.75f) * c.travel;
        std::vector<SegmentShape> bars, scale;
        for (const SegmentShape& s : only<SegmentShape>(shapes)) {
            // Width 17 marks the value bar and 0.95 the scale lines; segments of other widths are
            // not examined.
            if (s.stroke.width == 17.0f) bars.push_back(s);
            if (s.stroke.width == 0.95f) scale.push_back(s);
        }
        // An ASSERT, because the lines below index bars[0].
        ASSERT_EQ(bars.size(), c.value_bar ? 1u : 0u);
        if (c.value_bar) {
            // The bar runs from the reference when there is a marker, otherwise from the middle of
            // the travel. With reference 0.2 it starts at 59 + 0.3 × 100 = 89 and ends at 34;
            // without one it starts at 59. It sits 2 left of the centre line.
            EXPECT_EQ(bars[0].a, (Vec2{28, 59.0f + (0.5f - (c.marker ? 0.2f : 0.5f)) * c.travel}));
            EXPECT_EQ(bars[0].b, (Vec2{28, value_y}));
            EXPECT_EQ(bars[0].stroke.color, bar);
        }
        const auto discs = only<CircleShape>(shapes);
        // The active halo is the only circle a fader draws, so an inactive fader must have none.
        // It follows the value, not the centre of the rectangle.
        ASSERT_EQ(discs.size(), c.active ? 1u : 0u);
        if (c.active) {
            EXPECT_EQ(discs[0].radius, 19.0f);
            EXPECT_EQ(discs[0].center, (Vec2{30, value_y}));
            EXPECT_EQ(discs[0].fill, scale_colour(kFaceColour, 0.23f));
        }
        // 13 scale lines from the bottom of the travel up; brightness 0.56 at the thirds, 0.85 in the middle.
        ASSERT_EQ(scale.size(), 13u);
        const Color32 ink = stage_style(2).ink;
        for (size_t i = 0; i < 13; ++i) {
            EXPECT_NEAR(scale[i].a.y, 59.0f + c.travel / 2.0f - static_cast<float>(i) * c.travel / 12.0f, 1e-4f);
            const float brightness = i == 6 ? 0.85f : (i % 3 == 0 ? 0.56f : 0.27f);
            EXPECT_EQ(scale[i].stroke.color, scale_colour(ink, brightness)) << i;
            // Half-lengths are 0.36 × 60 = 21.6 for every third line and 0.27 × 60 = 16.2 for the
            // rest. The limit of 25 is not reached at this width.
            EXPECT_NEAR(scale[i].b.x - scale[i].a.x, 2.0f * std::min((i % 3 == 0 ? 0.36f : 0.27f) * 60.0f, 25.0f), 1e-4f);
        }
        // The cap's frame, centred on the value.
        bool framed = false;
        // The frame is found by its 0.8 stroke. The flag is needed because the loop would
        // otherwise pass when no such rectangle exists.
        for (const auto& r : only<toolkit::RectShape>(shapes)) {
            if (r.stroke.width != 0.8f) continue;
            framed = true;
            EXPECT_NEAR(r.rect.width(), 2.0f * c.cap_half.x, 1e-4f);
            EXPECT_NEAR(r.rect.height(), 2.0f * c.cap_half.y, 1e-4f);
            EXPECT_NEAR((r.rect.min.y + r.rect.max.y) / 2.0f, value_y, 1e-4f);
        }
        EXPECT_TRUE(framed);
    }
}

// On tab 6 the Gain fader has a drawing of its own, with 11 scale lines of width 1 where the other
// page has 13 of width 0.95. The second half calls its painter directly to reach geometry that a
// face would not produce here.
TEST(StageGlyphFace, GainFaderOnTheOverview) {
    const Rect rect{{0, 0}, {70, 100}};  // cap 21 × 19 capped: 19; travel 78
    KnobState knob = knob_in(rect, 0.5f);
    knob.marker = true;
    knob.reference = 0.25f;
    const auto shapes = glyph_face_shapes(face_of(27, DialShape::Fader, 6), knob);
    const auto shadows = only<ShadowShape>(shapes);
    ASSERT_EQ(shadows.size(), 3u);
    EXPECT_EQ(shadows[0].color.a, 45);
    EXPECT_EQ(shadows[2].color.a, 220);
    EXPECT_NEAR(shadows[2].rect.height(), 19.0f + 1.6f, 1e-4f);
    int scale_lines = 0;
    for (const SegmentShape& s : only<SegmentShape>(shapes)) scale_lines += s.stroke.width == 1.0f;
    EXPECT_EQ(scale_lines, 11);
    std::vector<PathShape> triangles;
    for (const PathShape& p : only<PathShape>(shapes)) {
        // Closed paths with three points are the reference triangles; open paths are passed over.
        if (p.closed && p.points.size() == 3) triangles.push_back(p);
    }
    ASSERT_EQ(triangles.size(), 2u);
    // The reference 0.25 lies below the centre at 50 + 0.25 × 78 = 69.5, and the first corner is
    // 19.24 left of the centre line, at x = 15.76.
    EXPECT_EQ(triangles[0].points[0], (Vec2{35.0f - 0.74f * 26.0f, 50.0f + 0.25f * 78.0f}));
    EXPECT_EQ(triangles[0].fill, kFaceColour);
    const auto gradients = only<toolkit::MeshShape>(shapes);
    ASSERT_EQ(gradients.size(), 1u);
    EXPECT_EQ(gradients[0].mesh.vertices.size(), 12u);
    // At position 0.5 the cap is centred on y = 50, so its 19-high gradient starts at 40.5.
    EXPECT_NEAR(gradients[0].mesh.vertices[0].pos.y, 50.0f - 9.5f, 1e-4f);

    // Without a reference: no triangles.
    knob.marker = false;
    // The reference is still 0.25 here, so the marker flag alone must decide whether the triangles
    // appear.
    for (const PathShape& p : only<PathShape>(glyph_face_shapes(face_of(27, DialShape::Fader, 6), knob))) EXPECT_FALSE(p.closed);

    // Nothing unless everything is drawable.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one input and keeps the others drawable, so a failure names the missing
    // guard. The travel of 7.9 lies just under the limit of 8.
    const struct {
        const char* what;
        GainFaderGeometry geometry;
        KnobState knob;
    } refused[] = {
        {"value not a number", {27, 19, 78, 10}, knob_in(rect, nan)},
        {"travel below 8", {27, 19, 7.9f, 10}, knob_in(rect, 0.5f)},
        {"no cap", {0, 19, 78, 10}, knob_in(rect, 0.5f)},
        {"empty rect", {27, 19, 78, 10}, knob_in({{0, 0}, {0, 100}}, 0.5f)},
        {"rect not finite", {27, 19, 78, 10}, knob_in({{0, 0}, {nan, 100}}, 0.5f)},
    };
    for (const auto& c : refused) {
        const auto drawn = ui_kit::testing::painted([&](const toolkit::Painter& painter) {
            paint_gain_fader(c.geometry, painter, c.knob, {Color32::from_rgb(255, 237, 207), kFaceColour});
        });
        EXPECT_TRUE(drawn.empty()) << c.what;
    }
}

// The live cut lights the ring as a fraction of 15: 7.5 lights half. Values above 15 stop at the
// full sweep, while zero, negative and non-number values light nothing.
TEST(StageGlyphFace, ContourRingShowsTheLiveCut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float radius = 0.46f * 60.0f;
    const struct {
        float live;
        float lit;  // fraction of the sweep
    } cases[] = {{0.0f, 0.0f}, {7.5f, 0.5f}, {15.0f, 1.0f}, {40.0f, 1.0f}, {nan, 0.0f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.live);
        DialFace face = face_of(10, DialShape::ContourRing, 1);
        face.live_value = c.live;
        const auto paths = only<PathShape>(glyph_face_shapes(face, knob_in(kSquare, 0.5f)));
        // The two base strokes are there in every case; a lit cut adds two more over them, a dim
        // wide-sweep copy in 0.26 of the colour and then the full-colour arc.
        ASSERT_EQ(paths.size(), c.lit > 0.0f ? 4u : 2u);
        // Every arc has 36 steps whatever its length, so a short lit arc is merely sampled more
        // finely. The full sweep of 1.5π gives 7.5 degrees a step.
        for (const PathShape& p : paths) ASSERT_EQ(p.points.size(), 37u);
        EXPECT_EQ(paths[0].stroke.width, 4.2f);
        EXPECT_EQ(paths[0].stroke.color, Color32::from_rgb(32, 16, 51));
        EXPECT_EQ(paths[1].stroke.color, scale_colour(stage_style(1).ink, 0.19f));
        if (c.lit > 0.0f) {
            // Half lit ends at -0.5π, the top of the ring at (130, 102.4). Fully lit ends at
            // 0.25π, the lower right at about (149.5, 149.5).
            const float end = (1.5f * c.lit - 1.25f) * kGlyphPi;
            EXPECT_NEAR(paths[3].points.back().x, 130.0f + radius * std::cos(end), 1e-3f);
            EXPECT_NEAR(paths[3].points.back().y, 130.0f + radius * std::sin(end), 1e-3f);
            EXPECT_EQ(paths[2].stroke.color, scale_colour(kFaceColour, 0.26f));
            EXPECT_EQ(paths[3].stroke.color, kFaceColour);
        }
    }
    // Inside the ring, the kit's small knob: cap 9 for the low-mid control, 4 for the others.
    for (uint32_t id : {10u, 11u, 12u}) {
        const DialFace face = face_of(id, DialShape::ContourRing, 1);
        const auto shapes = glyph_face_shapes(face, knob_in(kSquare, 0.5f));
        // Skips the two base strokes. This counts on the default live value lighting nothing; lit
        // arcs would shift the knob's shapes.
        const std::vector<toolkit::ClippedShape> knob_part(shapes.begin() + 2, shapes.end());
        const auto expected = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& painter) {
            // The knob shrinks with the ring: 1.31 × 27.6 - 7 gives a diameter of about 29.16.
            studio_kit::paint_knob_ticks(ctx, painter, kSquare, 1.31f * radius - 7.0f, 0.5f, id == 11 ? 9 : 4,
                                         stage_hardware_skin(face.style), true);
        });
        EXPECT_EQ(describe(knob_part), describe(expected)) << id;
    }
    // The sweep's angle (1.5·t − 1.25)·π: the active dot at t = 0, 0.5 and 1; the ring greys while the stage is off.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        DialFace face = face_of(11, DialShape::ContourRing, 1);
        face.power = false;
        const auto dots = only<CircleShape>(glyph_face_shapes(face, knob_in(kSquare, t, true)));
        // back() needs at least one element, so the test must stop here if no circle was drawn.
        ASSERT_FALSE(dots.empty());
        const float angle = (1.5f * t - 1.25f) * kGlyphPi;
        // The dot has to be the last circle painted, above anything the knob adds. t = 0 puts it
        // at the lower left, about (110.5, 149.5), 0.5 at the top and 1 at the lower right.
        EXPECT_NEAR(dots.back().center.x, 130.0f + radius * std::cos(angle), 1e-3f) << t;
        EXPECT_NEAR(dots.back().center.y, 130.0f + radius * std::sin(angle), 1e-3f) << t;
        EXPECT_EQ(dots.back().fill, Color32::from_rgb(109, 87, 120));
        EXPECT_EQ(dots.back().radius, 3.0f);
    }
}

}  // namespace
}  // namespace veltrane
