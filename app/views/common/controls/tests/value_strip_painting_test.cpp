// The strip's geometry rules as tables, and its painting read back from the recorded shapes.
#include "app/views/common/controls/value_strip_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/views/common/controls/value_strip.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::TextShape;
using ui_kit::testing::only;

// Tests the strip from its number rules up to its painted result. The geometry, hit, size and
// label rules are called directly with tables of cases. The painting tests build a StripPainting,
// paint it into a recorded shape list, and find the parts again by shape type, stroke width and
// paint order. A change to those widths or to the order therefore breaks the tests' way of finding
// parts, even where the picture still looks right.
constexpr float kPi = std::numbers::pi_v<float>;
const Color32 kAccent = Color32::from_rgb(240, 160, 60);

TEST(ScrubTrack, GeometryOfBothTrackKinds) {
    struct Case {
        const char* what;
        Rect strip;
        TrackSpec spec;
        Rect track;
    };
    // Each case uses a label band of 15 and a knob height of 40. The track is centred on the
    // strip, so the 6-wide strip, held to the 8-point minimum, gets a track from −1 to 7 that
    // sticks out on both sides.
    const Case cases[] = {
        // Half width min(60, 57)/2, centre y 0 + 15 + 40/2 + 2, half height min(40, 30)/2.
        {"vertical", {{0, 0}, {60, 100}}, VerticalTrackSpec{30, 20, 10}, {{1.5f, 22}, {58.5f, 52}}},
        {"vertical, narrow strip", {{10, 0}, {50, 100}}, VerticalTrackSpec{90, 20, 10}, {{10, 17}, {50, 57}}},
        // Width max(min(S, width − 4), 8) on the 1-px line at 15 + 40 − 1.5.
        {"horizontal", {{0, 0}, {100, 80}}, HorizontalTrackSpec{200}, {{2, 53}, {98, 54}}},
        {"horizontal, short", {{0, 0}, {100, 80}}, HorizontalTrackSpec{60}, {{20, 53}, {80, 54}}},
        {"horizontal, at least 8", {{0, 0}, {6, 80}}, HorizontalTrackSpec{60}, {{-1, 53}, {7, 54}}},
    };
    for (const Case& c : cases) {
        const ScrubTrack track = scrub_track_geometry(c.strip, 15.0f, 40.0f, c.spec);
        EXPECT_EQ(track.rect, c.track) << c.what;
    }
    // An empty spec is the way to ask for no track, and only the orientation says so; the
    // rectangle is not looked at.
    EXPECT_EQ(scrub_track_geometry({{0, 0}, {60, 100}}, 15, 40, std::monostate{}).orientation, TrackOrientation::None);
}

// Hits reach past the track by 5 points left and right. For a vertical track the reach above and
// below is half the grip's height but at least 8: a 30-point grip gives 15, so y = 2 − 15 = −13
// still hits, and a 10-point grip gives 8, so y = −6 does. The horizontal line has the 8-point
// reach as well, from 45 to 62.
TEST(ScrubTrack, HitMarginsAndTheGrip) {
    const ScrubTrack tall{TrackOrientation::Vertical, 20, 30, {{10, 2}, {50, 82}}};
    const ScrubTrack short_grip{TrackOrientation::Vertical, 20, 10, {{10, 2}, {50, 82}}};
    const ScrubTrack line{TrackOrientation::Horizontal, 0, 0, {{10, 53}, {90, 54}}};
    struct Case {
        const ScrubTrack* track;
        toolkit::Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {&tall, {5, 40}, true},        {&tall, {4.9f, 40}, false},   {&tall, {55, 40}, true},
        {&tall, {30, -13}, true},      {&tall, {30, -13.1f}, false}, {&short_grip, {30, -6}, true},
        {&short_grip, {30, -6.1f}, false}, {&short_grip, {30, 90}, true}, {&line, {30, 45}, true},
        {&line, {30, 44.9f}, false},  {&line, {30, 62}, true},       {&line, {95, 53}, true},
        {&line, {95.1f, 53}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrub_track_hit(*c.track, c.point), c.hit) << c.point.x << ", " << c.point.y;
    }
    // A default track has no orientation and takes no hits, so a strip without a track needs no
    // check of its own before asking.
    EXPECT_FALSE(scrub_track_hit(ScrubTrack{}, {0, 0}));

    // At position 0.25 the grip centre is at 82 − 20 = 62: the offset is the pointer's distance above it.
    EXPECT_EQ(scrub_grip_hit(short_grip, 0.25f, {30, 65}), 3.0f);
    // The result is the pointer's y minus the grip centre's, 58 − 62 = −4. Keeping it lets a drag
    // begin without the grip jumping to the pointer.
    EXPECT_EQ(scrub_grip_hit(short_grip, 0.25f, {39, 58}), -4.0f);
    // Unlike the track, the grip has no extra margin: 6 points from the centre is past half its
    // height of 10, and in the next case 11 points is past half its width of 20.
    EXPECT_EQ(scrub_grip_hit(short_grip, 0.25f, {30, 68}), std::nullopt);
    EXPECT_EQ(scrub_grip_hit(short_grip, 0.25f, {41, 62}), std::nullopt);
    // A horizontal track has no grip to hold, so even a point on the line gives no offset.
    EXPECT_EQ(scrub_grip_hit(line, 0.25f, {30, 53.5f}), std::nullopt);
}

TEST(ValueStripRules, SizeArcSegmentsAndLabelSizes) {
    float value = 0;
    struct SizeCase {
        const char* what;
        std::optional<StripFace> face;
        std::optional<Color32> colour;
        float knob;
        std::string label;
        bool two_line;
        bool extra_row;
        toolkit::Vec2 size;
    };
    // The heights add up as knob size + 6, plus 15 for a label or 28 for a two-line one, plus 15
    // for the extra row: 56 + 6 + 28 = 90, and 30 + 6 + 15 + 15 = 66. Without a face, the width is
    // the knob plus 8 but at least 48 with a colour, and the knob plus 22 but at least 64 without
    // one. A face brings its own width.
    const SizeCase sizes[] = {
        {"face", StripFace{70, {}}, kAccent, 40, "", false, false, {70, 46}},
        {"colour, small knob", std::nullopt, kAccent, 30, "Gain", false, false, {48, 51}},
        {"colour", std::nullopt, kAccent, 56, "Gain", true, false, {64, 90}},
        {"no colour, small knob", std::nullopt, std::nullopt, 30, "Gain", false, true, {64, 66}},
        {"no colour", std::nullopt, std::nullopt, 50, "", false, false, {72, 56}},
    };
    for (const SizeCase& c : sizes) {
        ValueStripSpec spec{.value = value, .colour = c.colour, .label = c.label, .face = c.face, .knob_size = c.knob,
                            .two_line = c.two_line, .extra_row = c.extra_row};
        EXPECT_EQ(value_strip_size(spec), c.size) << c.what;
    }

    struct ArcCase {
        float radius;
        float sweep;
        uint32_t segments;
    };
    // Segments follow the arc's length at about 1.8 points each: 8 · 1.5π ≈ 37.7 gives 21. Short
    // arcs still get 6, and the direction of the sweep does not matter. A sweep of 0.009 or one
    // that is not a number gives 0, which means there is nothing to draw.
    const ArcCase arcs[] = {{8, 1.5f * kPi, 21}, {16, 1.5f * kPi, 42}, {10, 0.05f, 6},   {10, -0.05f, 6},
                            {10, 0.009f, 0},     {40, 1.0f, 22},       {10, std::nanf(""), 0}};
    for (const ArcCase& c : arcs) EXPECT_EQ(arc_segment_count(c.radius, c.sweep), c.segments) << c.radius << " " << c.sweep;

    struct FitCase {
        float size;
        float width;
        float word;
        float fitted;
    };
    // min(size, max(9, floor(2(width − 1)·size / word) / 2)).
    const FitCase fits[] = {{12, 50, 50, 11.5f}, {12, 50, 60, 9.5f}, {12, 50, 80, 9}, {11, 80, 70, 11}};
    // Sizes move in half points and one point of width is kept back, so a word exactly as wide as
    // its space still shrinks: 2 · 49 · 12 / 50 = 23.52, floored to 23, gives 11.5. At a word
    // width of 80 the formula gives 7 and the floor of 9 takes over.
    for (const FitCase& c : fits) EXPECT_EQ(fitted_label_size(c.size, c.width, c.word), c.fitted) << c.word;
    EXPECT_EQ(fitted_label_size(12, 50, 80, 11), 11.0f) << "a smallest size of the caller's";
}

// The strip painted with a 40-point knob under a 15-point label, over (0, 0) … (width, 61).
struct PaintedStrip {
    // Kept in paint order, which the tests rely on to tell the track from the value arc and the
    // label from the value text.
    std::vector<toolkit::ClippedShape> shapes;
    // What paint_value_strip returned: whether the label had to be altered to fit, by wrapping,
    // shrinking or cutting.
    bool changed = false;

    // Painting happens in the constructor, so a strip must be fully set up before it is passed in;
    // the copy held here is not painted again.
    explicit PaintedStrip(StripPainting strip, float pixels_per_point = 1.0f) {
        shapes = ui_kit::testing::painted([&](const toolkit::Painter& painter) { changed = paint_value_strip(painter, strip); },
                                          pixels_per_point);
    }
    // Every recorded path counts as an arc, so the number of paths tells which of track, halo and
    // value arc were drawn.
    std::vector<PathShape> arcs() const { return only<PathShape>(shapes); }
    // Ticks are known only by a stroke of exactly 1 point. The pointer is also a segment but is 2
    // points wide or more, which keeps it out of this list.
    std::vector<SegmentShape> ticks() const {
        std::vector<SegmentShape> found;
        for (const SegmentShape& s : only<SegmentShape>(shapes)) {
            if (s.stroke.width == 1.0f) found.push_back(s);
        }
        return found;
    }
    std::vector<float> text_sizes() const {
        std::vector<float> sizes;
        for (const TextShape& t : only<TextShape>(shapes)) sizes.push_back(t.galley->job.sections.at(0).format.font_id.size);
        return sizes;
    }
};

// Builds a strip whose rectangle fits the knob exactly: 15 for the label band, the knob, and 6
// more in height, with 8 added to the width. Label and value text are left for the caller, and the
// reference is meant for strips that show a marker.
StripPainting knob_strip(float e, float position, bool marker, float reference = 0.5f) {
    StripPainting s;
    s.rect = {{0, 0}, {e + 8.0f, e + 21.0f}};
    s.theme = ui_kit::dark_theme();
    s.accent = kAccent;
    s.label_colour = s.theme.text_muted;
    s.label_band = 15.0f;
    s.knob_size = e;
    s.position = position;
    s.reference = reference;
    s.marker = marker;
    s.text_width = e + 8.0f;
    return s;
}

// Measures the first point only, which is enough for an arc about the given centre. A wrong centre
// gives a wrong radius, so the check covers the knob's position as well.
float radius_of(const PathShape& arc, toolkit::Vec2 centre) {
    const toolkit::Vec2 d = arc.points.front() - centre;
    return std::hypot(d.x, d.y);
}

TEST(ValueStripPainting, BuiltInKnobMeasures) {
    struct Case {
        float e;
        size_t ticks;
        float ring_radius;
        float ring_width;
        float body_radius;
        size_t arcs;  // track, (halo,) value arc
    };
    // The ring radius is 0.4 of the knob size, and the body ends 2.25 points inside the ring's
    // inner width: 16 − 2.2 − 2.25 = 11.55 and 32 − 3.6 − 2.25 = 26.15. Of the two sizes, only the
    // large one has the halo and the full 25 ticks.
    const Case cases[] = {{40, 5, 16, 2.2f, 11.55f, 2}, {80, 25, 32, 3.6f, 26.15f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        const PaintedStrip painted(knob_strip(c.e, 0.7f, false));
        const toolkit::Vec2 centre{(c.e + 8.0f) / 2.0f, 15.0f + c.e / 2.0f + 2.0f};
        EXPECT_EQ(painted.ticks().size(), c.ticks);
        const std::vector<PathShape> arcs = painted.arcs();
        ASSERT_EQ(arcs.size(), c.arcs);
        EXPECT_NEAR(radius_of(arcs[0], centre), c.ring_radius, 1e-3);
        EXPECT_FLOAT_EQ(arcs[0].stroke.width, c.ring_width);
        // An arc of n segments has n + 1 points, since both ends are included.
        EXPECT_EQ(arcs[0].points.size(), arc_segment_count(c.ring_radius, 1.5f * kPi) + 1);
        // The halo lies between track and value arc in paint order, 5 points wider than the ring,
        // so the value arc is drawn over it.
        if (c.arcs == 3) {
            EXPECT_FLOAT_EQ(arcs[1].stroke.width, c.ring_width + 5.0f);
        }
        EXPECT_FLOAT_EQ(arcs.back().stroke.width, c.ring_width);
        const auto circles = only<CircleShape>(painted.shapes);
        // Searched for by radius and centre, because the knob may paint other circles and their
        // order is not part of what is tested.
        EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [&](const CircleShape& circle) {
            return std::abs(circle.radius - c.body_radius) < 1e-3f && circle.center == centre;
        }));
    }
}

TEST(ValueStripPainting, TicksPointerAndMarkerOfALargeKnob) {
    for (bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "hovered" : "at rest");
        StripPainting s = knob_strip(80, 0.5f, true, 0.25f);
        s.hovered = hovered;
        const PaintedStrip painted(s);
        // Hovering mixes the accent 24 % toward the text colour. The lit ticks are derived from
        // this mixed colour, so they must change along with it.
        const Color32 arc = hovered ? ui_kit::mix_colours(kAccent, s.theme.text, 0.24f) : kAccent;
        const toolkit::Vec2 centre{44, 15 + 40 + 2};
        // The value arc runs from position 0.25 to 0.5: ticks 6 to 12 are lit, the others keep their colour.
        const std::vector<SegmentShape> ticks = painted.ticks();
        ASSERT_EQ(ticks.size(), 25u);
        for (size_t i = 0; i < ticks.size(); ++i) {
            // The 25 ticks divide the travel into 24 steps, so tick i stands at position i / 24:
            // tick 6 is at 0.25 and tick 12 at 0.5, and both ends of the lit range are included.
            // Every sixth tick is a long one.
            const bool major = i % 6 == 0;
            const bool lit = i >= 6 && i <= 12;
            const toolkit::Vec2 d = ticks[i].a - ticks[i].b;
            const float length = std::hypot(d.x, d.y);
            EXPECT_NEAR(length, major ? 3.6f : 1.8f, 1e-3) << i;
            // Being lit takes precedence over being a long tick; the long and short ticks differ
            // in colour only outside the value range.
            const Color32 expected = lit ? toolkit::scale_colour(arc, 0.84f) : (major ? s.theme.text_muted : s.theme.border);
            EXPECT_EQ(ticks[i].stroke.color, expected) << i;
            // The outer ends lie on one circle for both lengths, so the longer ticks grow inward.
            const toolkit::Vec2 outer = ticks[i].b - centre;
            EXPECT_NEAR(std::hypot(outer.x, outer.y), 40.0f - 1.3f, 1e-3) << i;
        }
        // The pointer at angle(0.5) (straight up) from 0.28·Rb to Rb − 1, with its dot.
        std::vector<SegmentShape> pointers;
        for (const SegmentShape& seg : only<SegmentShape>(painted.shapes)) {
            // The complement of the rule in ticks(): what is wider than 1 point is the pointer,
            // and exactly one is expected.
            if (seg.stroke.width > 1.0f) pointers.push_back(seg);
        }
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_EQ(pointers[0].stroke.width, hovered ? 2.7f : 2.0f);
        EXPECT_NEAR(pointers[0].a.y, centre.y - 0.28f * 26.15f, 1e-3);
        EXPECT_NEAR(pointers[0].b.y, centre.y - 25.15f, 1e-3);
        const auto circles = only<CircleShape>(painted.shapes);
        // The marker sits on the ring radius, 0.4 · 80 = 32, at the angle of the reference, not of
        // the current position.
        const toolkit::Vec2 marker = centre + toolkit::Vec2{32 * std::cos(knob_angle(0.25f)), 32 * std::sin(knob_angle(0.25f))};
        EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [&](const CircleShape& c) {
            return c.radius == 1.2f && c.fill == s.theme.text && std::abs(c.center.x - marker.x) < 1e-3f &&
                   std::abs(c.center.y - marker.y) < 1e-3f;
        }));
    }
}

// Checks what a custom face is handed. Its rectangle is as wide as the whole strip, 80 points, but
// only as high as the knob: it starts at 20 + 15 + 2 = 37 and ends 56 lower, at 93. The painter is
// clipped to the same rectangle, so a face cannot draw over the label or the value text.
TEST(ValueStripPainting, FaceCallbackGetsTheKnobAndItsClip) {
    std::optional<KnobState> seen;
    Rect clip;
    const FaceCallback face = [&](const toolkit::Painter& painter, const KnobState& knob) {
        seen = knob;
        clip = painter.clip_rect();
    };
    StripPainting s = knob_strip(56, 0.3f, true, 0.5f);
    s.rect = {{10, 20}, {90, 97}};  // 80 wide; label band 15, so the knob centre is at 20 + 15 + 28 + 2
    // The strip holds a pointer, so the callback has to outlive the painting, as this local one
    // does.
    s.face = &face;
    s.dragged = true;
    const PaintedStrip painted(s);
    ASSERT_TRUE(seen.has_value());
    const Rect knob{{10, 37}, {90, 93}};
    EXPECT_EQ(seen->knob_rect, knob);
    EXPECT_EQ(clip, knob);
    EXPECT_TRUE(seen->marker);
    EXPECT_EQ(seen->reference, 0.5f);
    EXPECT_EQ(seen->position, 0.3f);
    // The test sets only the dragged flag, so dragging alone is enough to make the knob active.
    EXPECT_TRUE(seen->active);
    EXPECT_TRUE(seen->dragged);
    EXPECT_TRUE(painted.arcs().empty()) << "a face replaces the built-in knob";
}

TEST(ValueStripPainting, ValueArcThresholds) {
    struct Case {
        const char* what;
        float position;
        bool marker;
        float reference;
        size_t arcs;
    };
    // The track is always one arc, and at this knob size there is no halo, so 2 means that a value
    // arc was drawn. Without a marker the arc starts at zero and needs a position above 0.003.
    // With one it runs between reference and position, on either side, and needs more than 0.02
    // rad; dividing by the 1.5π sweep turns an angle into a position.
    const Case cases[] = {
        {"zero without a marker", 0.0f, false, 0.5f, 1},
        {"just past 0.003", 0.004f, false, 0.5f, 2},
        {"at the marker", 0.5f, true, 0.5f, 1},
        {"0.02 rad from the marker", 0.5f + 0.019f / (1.5f * kPi), true, 0.5f, 1},
        {"past 0.02 rad from the marker", 0.5f + 0.03f / (1.5f * kPi), true, 0.5f, 2},
        {"below the marker", 0.2f, true, 0.5f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaintedStrip(knob_strip(40, c.position, c.marker, c.reference)).arcs().size(), c.arcs) << c.what;
    }
}

TEST(ValueStripPainting, LabelAndValueTextSizes) {
    struct Case {
        const char* what;
        float text_width;
        bool accent;
        std::vector<float> sizes;  // label, value text
    };
    // The widths named in the cases are those of the text column, 2 points narrower than
    // text_width: 87 leaves 85, below the 86 that a 12-point label needs, and 86 leaves 84, just
    // enough for a 13-point value. Without an accent the label is 11 points at both widths, and
    // the narrow value text is a point smaller than with one.
    const Case cases[] = {
        {"wide", 88, true, {12, 13}},
        {"label 11 below 86", 87, true, {11, 13}},
        {"value 13 from 84", 86, true, {11, 13}},
        {"narrow", 60, true, {11, 11.5f}},
        {"no accent", 88, false, {11, 13}},
        {"no accent, narrow", 60, false, {11, 10.5f}},
    };
    for (const Case& c : cases) {
        StripPainting s = knob_strip(40, 0.5f, false);
        // The rectangle is made wider than every text width in the table, so the sizes can only
        // come from text_width.
        s.rect.max.x = 100;
        s.label = "Gain";
        s.value_text = "+1.5 dB";
        s.text_width = c.text_width;
        if (!c.accent) s.accent.reset();
        const PaintedStrip painted(s);
        EXPECT_EQ(painted.text_sizes(), c.sizes) << c.what;
        const auto texts = only<TextShape>(painted.shapes);
        ASSERT_EQ(texts.size(), 2u);
        // Text is compared by its middle, since its top moves with the font size. The label sits a
        // point above the middle of its band, and the value text is centred 7 points above the
        // bottom of the strip.
        EXPECT_NEAR(texts[0].pos.y + texts[0].galley->size().y / 2.0f, 15.0f / 2.0f - 1.0f, 1e-3) << c.what;
        EXPECT_NEAR(texts[1].pos.y + texts[1].galley->size().y / 2.0f, s.rect.max.y - 7.0f, 1e-3) << c.what;
        EXPECT_FALSE(painted.changed);
    }
}

// The widest of the label's space-separated words at the font.
float widest_word(const toolkit::Painter& painter, const std::string& label, const toolkit::FontId& font) {
    float widest = 0.0f;
    for (size_t begin = 0; begin < label.size();) {
        const size_t end = std::min(label.find(' ', begin), label.size());
        widest = std::max(widest, painter.layout_no_wrap(label.substr(begin, end - begin), font, kAccent)->size().x);
        begin = end + 1;
    }
    return widest;
}

// Reads the first section's font only, so it stands for the whole label as long as the label is
// laid out in a single font.
float fitted_size(const FittedLabel& fitted) { return fitted.galley->job.sections.at(0).format.font_id.size; }

// The order of measures is the point: a label that fits is left alone, one with white space wraps
// at its full size, one whose widest word is too wide shrinks, and only at 9 points is text cut.
// The changed flag must be set for each of the last three.
TEST(ValueStripPainting, FitLabelWrapsThenShrinksThenElides) {
    struct Case {
        const char* what;
        std::string label;
        float width;
        bool two_line;
        bool changed;
        bool elided;  // one row ending in "…": a word too wide even at 9 px is never broken
    };
    // "Kompressionsmischung" is about 120 points wide at 12 px, "Sidechain" about 55.
    const Case cases[] = {
        {"fits", "Gain", 80, true, false, false},
        {"wrapped at white space", "Sidechain low cut", 60, true, true, false},
        {"long German word shrinks", "Kompressionsmischung", 90, true, true, false},
        {"never below 9, and elided there", "Seitenkettentiefpassfrequenz", 40, true, true, true},
        {"the widest word decides, not the longest", "Mmmmmm iiiiiiiii", 48, true, true, false},
        {"Russian word elided, not broken", "\u0418\u043d\u0442\u0435\u043d\u0441\u0438\u0432\u043d\u043e\u0441\u0442\u044c", 40,
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const toolkit::FontId font{12.0f, toolkit::proportional_family()};
        FittedLabel fitted;
        float word_width = 0.0f;
        ui_kit::testing::painted([&](const toolkit::Painter& painter) {
            fitted = fit_label(painter, c.label, font, c.width, c.two_line, kAccent);
            // Measured inside the same painting call, so the word is laid out with the same fonts
            // as the label it is compared with.
            word_width = widest_word(painter, c.label, font);
        });
        EXPECT_EQ(fitted.changed, c.changed);
        // Elided labels are checked apart, since the size formula does not describe them: they
        // stand at the 9-point floor, in one row, and must fit the width with the ellipsis
        // included.
        if (c.elided) {
            EXPECT_EQ(fitted_size(fitted), 9.0f);
            EXPECT_EQ(fitted.galley->rows.size(), 1u);
            EXPECT_TRUE(fitted.galley->job.text.ends_with("\u2026")) << fitted.galley->job.text;
            EXPECT_LE(fitted.galley->size().x, c.width + 0.25f);
            continue;
        }
        // Wrapping alone keeps the 12 points. The size drops only when a single word is wider than
        // the space, and then by the rule tested in the table of fitted sizes.
        EXPECT_EQ(fitted_size(fitted), word_width > c.width ? fitted_label_size(12.0f, c.width, word_width) : 12.0f);
        if (!c.changed) {
            EXPECT_EQ(fitted.galley->rows.size(), 1u);
        }
        // Rows end between words.
        for (size_t row = 0; row + 1 < fitted.galley->rows.size(); ++row) {
            const auto& glyphs = fitted.galley->rows[row].glyphs;
            ASSERT_FALSE(glyphs.empty());
            EXPECT_EQ(glyphs.back().c, U' ') << "row " << row;
        }
    }
}

// A label takes at most the rows of its band, two with the two-line flag and one without: it shrinks in
// half-point steps until its rows fit, and past 9 points its last row is cut short.
TEST(ValueStripPainting, ALabelNeverTakesMoreRowsThanItsBand) {
    // "Контроль нижней середины": its first two words take one row of the width from 11.5 points down, so at 12
    // points the label would take three rows.
    const std::string three_words = "\u041a\u043e\u043d\u0442\u0440\u043e\u043b\u044c \u043d\u0438\u0436\u043d\u0435\u0439 "
                                    "\u0441\u0435\u0440\u0435\u0434\u0438\u043d\u044b";
    // Cuts at the last space, leaving the two words that have to share a row.
    const std::string first_two = three_words.substr(0, three_words.rfind(' '));
    struct Case {
        const char* what;
        std::string label;
        float width_at_11_5;  // the width: this part of the label at 11.5 points, plus half a point
        bool two_line;
        size_t rows;
        float size;  // 0: the elided label's, at most 9.5
        bool elided;
    };
    const Case cases[] = {
        {"three rows at 12 points become two at 11.5", three_words, 0, true, 2, 11.5f, false},
        {"one row without the two-line flag", three_words, 0, false, 1, 0, true},
        {"two rows that never fit are cut on the second", "Sidechain low cut frequency in hertz", 0, true, 2, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FittedLabel fitted;
        // The width is measured, not written down, so the case holds for whatever font is loaded.
        // Half a point more than the text at 11.5 lets it fit there, while at 12 points the same
        // text is about 4 % wider and does not.
        ui_kit::testing::painted([&](const toolkit::Painter& painter) {
            const std::string part = c.label == three_words ? first_two : "Sidechain";
            const float width =
                painter.layout_no_wrap(part, {11.5f, toolkit::proportional_family()}, kAccent)->size().x + 0.5f;
            fitted = fit_label(painter, c.label, {12.0f, toolkit::proportional_family()}, width, c.two_line, kAccent);
        });
        EXPECT_TRUE(fitted.changed);
        EXPECT_EQ(fitted.galley->rows.size(), c.rows);
        // A size of 0 in the table means that the exact size is not checked for that case.
        if (c.size > 0.0f) {
            EXPECT_EQ(fitted_size(fitted), c.size);
        }
        // A cut can show in two ways, as the galley's own flag or as an ellipsis written into the
        // text, and either one counts.
        const bool cut = fitted.galley->elided || fitted.galley->job.text.ends_with("\u2026");
        EXPECT_EQ(cut, c.elided);
    }
}

// The labels of a row of strips shrink together: one step above the smallest that must shrink.
TEST(ValueStripPainting, RowLabelSizeCapKeepsTheLabelsWithinAStep) {
    float cap_all_fit = 0.0f;
    float cap_one_long = 0.0f;
    float long_size = 0.0f;
    ui_kit::testing::painted([&](const toolkit::Painter& painter) {
        // Text width 90: labels of 12 points, 88 wide. "Kompressionsmischung" is about 120 points wide at 12.
        const StripLabel fits[] = {{"Gain", 90}, {"Threshold", 90}, {"Sidechain low cut", 90, true}};
        // With no label forced to shrink, the cap is infinite, so a caller can take the smaller of
        // cap and size without a special case.
        cap_all_fit = row_label_size_cap(painter, fits);
        // The empty label is included to show that it neither shrinks nor lowers the cap for the
        // others.
        const StripLabel one_long[] = {{"Gain", 90}, {"Kompressionsmischung", 90}, {"", 90}};
        cap_one_long = row_label_size_cap(painter, one_long);
        // Fitted directly at 88, the column that a text width of 90 leaves, to get the size that
        // the row's cap must be built on.
        long_size = fitted_size(fit_label(painter, "Kompressionsmischung", {12.0f, toolkit::proportional_family()}, 88,
                                          false, kAccent));
    });
    EXPECT_TRUE(std::isinf(cap_all_fit)) << "no label shrinks: no cap";
    EXPECT_LT(long_size, 11.0f);
    // The cap is above the smallest size, not equal to it, so the short labels may stay one step
    // larger than the long one instead of dropping all the way.
    EXPECT_EQ(cap_one_long, long_size + kLabelSizeStep);
    EXPECT_EQ(strip_label_size(88, true), 12.0f);
    // The larger label size needs the full 88 points of text width and an accent; the next check
    // shows that width alone does not earn it.
    EXPECT_EQ(strip_label_size(87.9f, true), 11.0f);
    EXPECT_EQ(strip_label_size(120, false), 11.0f);
}

// A label is centred in its band, one row a point above the middle and wrapped rows on it, and clipped to
// the band, a point deeper above and below.
TEST(ValueStripPainting, TheLabelStaysInItsBand) {
    struct Case {
        const char* what;
        std::string label;
        bool two_line;
        float middle;
    };
    const Case cases[] = {
        {"one row", "Gain", false, 15.0f / 2.0f - 1.0f},
        {"two rows", "Sidechain low cut", true, 28.0f / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StripPainting s = knob_strip(40, 0.5f, false);
        // The strip starts at y = 10, so a clip or a text position that ignores the strip's own
        // origin is caught.
        s.rect = {{0, 10}, {64, 110}};
        s.text_width = 64;  // the label's column is 62 wide, centred on 32
        s.label = c.label;
        s.two_line = c.two_line;
        s.label_band = c.two_line ? 28.0f : 15.0f;
        const PaintedStrip painted(s);
        // The extremes start inverted so that the first label shape sets both. If no label were
        // painted, their middle would be 0, which matches neither case, and the test would fail.
        float top = 1e9f;
        float bottom = -1e9f;
        for (const toolkit::ClippedShape& clipped : painted.shapes) {
            const auto* text = std::get_if<TextShape>(&clipped.shape);
            // Skips shapes that are not text, and the value text, which has its place outside the
            // band.
            if (text == nullptr || text->galley->job.text == s.value_text) continue;
            // The clip is a point inside the strip at each side and a point beyond the band above
            // and below. For one row that is x from 1 to 63 and y from 9 to 26.
            EXPECT_EQ(clipped.clip_rect, (Rect{{1, 9}, {63, 10.0f + s.label_band + 1.0f}}));
            top = std::min(top, text->pos.y);
            bottom = std::max(bottom, text->pos.y + text->galley->size().y);
        }
        EXPECT_NEAR((top + bottom) / 2.0f, 10.0f + c.middle, 1e-3f);
        // Wrapping onto two rows already counts as a change, even where the font size stays the
        // same.
        EXPECT_EQ(painted.changed, c.two_line);
    }
}

// A Japanese label breaks after its middle dot when both parts fit, rather than leaving one character alone
// on the second row; when a part is too wide, it wraps by width as before, and without the two-line flag
// it keeps to one row.
TEST(ValueStripPainting, JapaneseLabelBreaksAfterTheMiddleDot) {
    // Thirteen characters of three UTF-8 bytes each. The first nine, up to and including the
    // middle dot, take 27 bytes, which is why the tests below cut at 27.
    const std::string label = "\u30B3\u30F3\u30D7\u30EC\u30C3\u30B7\u30E7\u30F3\u30FB\u30DF\u30C3\u30AF\u30B9";
    const toolkit::FontId font{11.0f, toolkit::proportional_family()};
    struct Case {
        const char* what;
        float width_over_first_part;  // the width, as a multiple of the first part's width
        bool two_line;
        std::vector<std::size_t> glyphs_per_row;  // empty: any rows but these
    };
    // At 1.1 times the first part's width, the nine characters fit in a row and the other four
    // follow. At 0.8 the first part cannot fit, so a break after the dot is not possible.
    const Case cases[] = {
        {"after the dot", 1.1f, true, {9, 4}},
        {"first part too wide: by width", 0.8f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FittedLabel fitted;
        ui_kit::testing::painted([&](const toolkit::Painter& painter) {
            const float first = painter.layout_no_wrap(label.substr(0, 27), font, kAccent)->size().x;
            fitted = fit_label(painter, label, font, c.width_over_first_part * first, c.two_line, kAccent);
        });
        std::vector<std::size_t> glyphs;
        for (const toolkit::Row& row : fitted.galley->rows) glyphs.push_back(row.glyphs.size());
        // An empty list means that the rows must not be the 9 and 4 of a break after the dot; the
        // exact wrapping by width is left open because it depends on the font.
        if (c.glyphs_per_row.empty()) EXPECT_NE(glyphs, (std::vector<std::size_t>{9, 4}));
        else EXPECT_EQ(glyphs, c.glyphs_per_row);
    }
    FittedLabel one_row;
    ui_kit::testing::painted([&](const toolkit::Painter& painter) {
        const float first = painter.layout_no_wrap(label.substr(0, 27), font, kAccent)->size().x;
        one_row = fit_label(painter, label, font, 1.1f * first, false, kAccent);
    });
    EXPECT_EQ(one_row.galley->rows.size(), 1u) << "without the two-line flag";
}

// The track runs from x = 10 to 90, so position 0.75 falls at 10 + 0.75 · 80 = 70 and the
// reference 0.5 at 50. The coloured segment spans these two, not the distance from the track's
// start.
TEST(ValueStripPainting, ScrubTrackLineTickSegmentAndHandle) {
    const ScrubTrack track{TrackOrientation::Horizontal, 0, 0, {{10, 53}, {90, 54}}};
    const ui_kit::KitTheme theme = ui_kit::dark_theme();
    for (bool active : {false, true}) {
        const auto shapes = ui_kit::testing::painted([&](const toolkit::Painter& painter) {
            paint_scrub_track(painter, track, theme, 0.75f, true, 0.5f, kAccent, active);
        });
        const auto lines = only<SegmentShape>(shapes);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].a, (toolkit::Vec2{10, 53.5f}));
        EXPECT_EQ(lines[0].b, (toolkit::Vec2{90, 53.5f}));
        EXPECT_EQ(lines[0].stroke.color, theme.border);
        // The reference tick reaches 2.5 points above and below the line's centre at 53.5.
        EXPECT_EQ(lines[1].a, (toolkit::Vec2{50, 51}));
        EXPECT_EQ(lines[1].b, (toolkit::Vec2{50, 56}));
        EXPECT_EQ(lines[1].stroke.color, theme.text_muted);
        EXPECT_EQ(lines[2].a.x, 50);
        EXPECT_EQ(lines[2].b.x, 70);
        EXPECT_EQ(lines[2].stroke.width, 1.5f);
        const auto circles = only<CircleShape>(shapes);
        // The active state adds a faint circle of radius 7 painted before the handle, so the
        // handle is the last circle in both states and grows from 2.35 to 3.25.
        ASSERT_EQ(circles.size(), active ? 2u : 1u);
        EXPECT_EQ(circles.back().center, (toolkit::Vec2{70, 53.5f}));
        EXPECT_EQ(circles.back().radius, active ? 3.25f : 2.35f);
        if (active) {
            EXPECT_EQ(circles[0].radius, 7.0f);
            EXPECT_EQ(circles[0].fill, toolkit::scale_colour(kAccent, 0.16f));
        }
    }
}

}  // namespace
}  // namespace veltrane
