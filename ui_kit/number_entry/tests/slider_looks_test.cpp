// The slider looks from recorded shapes: ticks, fills, the thumb near both ends, the focus ring, the
// compact thumb, and the ruler's intervals and majors. Rectangles lie on a 1/32-pixel grid, so positions
// are compared within that.
#include "ui_kit/number_entry/slider_looks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/kit_theme.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using testing::only;
using toolkit::RectShape;
using toolkit::SegmentShape;

constexpr float kGrid = 1.0f / 32.0f;
const toolkit::Rect kLooksRegion{{0.0f, 0.0f}, {200.0f, 100.0f}};

// The shapes of one slider frame, drawn under the dark kit theme.
std::vector<toolkit::ClippedShape> slider_shapes(NumberSliderSpec& spec, std::vector<toolkit::Event> events = {},
                                                  toolkit::testing::Harness* reuse = nullptr) {
    // Without a harness to reuse, the frame runs on a fresh one and sees no earlier focus or
    // hover. Pass the same harness to several calls when a look depends on what happened in the
    // frames before.
    toolkit::testing::Harness own;
    toolkit::testing::Harness& harness = reuse ? *reuse : own;
    const auto frame = toolkit::testing::run_in_root(
        harness, std::move(events),
        [&](toolkit::Ui& ui) {
            // The theme has to be in place before the slider is shown, because the expected
            // colours come from the dark theme.
            install_theme(dark_theme(), ui.ctx(), false);
            show_number_drag(ui, spec);
        },
        kLooksRegion);
    return toolkit::testing::all_shapes(frame);
}

// Vertical segments of one stroke width, by x.
std::vector<float> vertical_xs(const std::vector<toolkit::ClippedShape>& shapes, float width) {
    std::vector<float> xs;
    for (const SegmentShape& s : only<SegmentShape>(shapes)) {
        // Neighbouring segments at the same x count once, so a tick drawn in several pieces gives
        // one entry. The stroke width is compared exactly; it is the only thing that tells major
        // from minor ticks here.
        if (s.a.x == s.b.x && s.stroke.width == width && (xs.empty() || xs.back() != s.a.x)) xs.push_back(s.a.x);
    }
    return xs;
}

// Nine ticks make eight intervals of 188 / 8 = 23.5 points. The majors sit at 6, 100 and 194, and
// the first minor at 29.5.
TEST(SliderStandardLook, NineTicksWithMajorsAtTheEndsAndTheMiddle) {
    float value = 0.5f;
    NumberSliderSpec spec{.value = value};
    const auto shapes = slider_shapes(spec);
    const std::vector<float> majors = vertical_xs(shapes, 1.1f);
    const std::vector<float> minors = vertical_xs(shapes, 0.9f);
    ASSERT_EQ(majors.size(), 3u);
    ASSERT_EQ(minors.size(), 6u);
    EXPECT_NEAR(majors[0], 6.0f, kGrid);
    EXPECT_NEAR(majors[1], 100.0f, kGrid);
    EXPECT_NEAR(majors[2], 194.0f, kGrid);
    EXPECT_NEAR(minors[0], 6.0f + 188.0f / 8.0f, kGrid);
}

// The fill: the rect 3.4 tall (centre line ± 1.7).
std::optional<RectShape> fill_of(const std::vector<toolkit::ClippedShape>& shapes) {
    for (const RectShape& r : only<RectShape>(shapes)) {
        // The fill is recognised by its height alone, so another rect of this height painted
        // earlier would be taken for it. No match means that no fill was painted.
        if (std::abs(r.rect.height() - 3.4f) < 1e-3f) return r;
    }
    return std::nullopt;
}

// A signed slider fills from the middle of the track to the value, an unsigned one from half a
// point inside the left end. For +6 in -12 to 12 the position is 18 / 24 = 0.75, so the fill ends
// at 6 + 0.75 × 188 = 147. In the range 1 to 3 the signed fill still starts at the middle of the
// track, although zero is not in the range.
TEST(SliderStandardLook, FillExtentsSignedAndUnsigned) {
    struct Case {
        const char* name;
        float minimum;
        float maximum;
        bool is_signed;
        float value;
        std::optional<std::pair<float, float>> extent;
    };
    const Case cases[] = {
        {"signed at zero: empty", -12.0f, 12.0f, true, 0.0f, std::nullopt},
        {"signed +6: middle to three quarters", -12.0f, 12.0f, true, 6.0f, std::pair{100.0f, 147.0f}},
        {"signed -12: left end to middle", -12.0f, 12.0f, true, -12.0f, std::pair{6.0f, 100.0f}},
        {"unsigned half", 0.0f, 1.0f, false, 0.5f, std::pair{6.5f, 100.0f}},
        {"unsigned at the minimum: empty", 0.0f, 1.0f, false, 0.0f, std::nullopt},
        {"signed, all positive: from the middle", 1.0f, 3.0f, true, 3.0f, std::pair{100.0f, 194.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.value;
        NumberSliderSpec spec{.value = value, .minimum = c.minimum, .maximum = c.maximum, .is_signed = c.is_signed};
        const auto fill = fill_of(slider_shapes(spec));
        // Both must be present or both absent; this has to stop the case before the extent is read
        // below.
        ASSERT_EQ(fill.has_value(), c.extent.has_value());
        if (fill) {
            EXPECT_NEAR(fill->rect.min.x, c.extent->first, kGrid);
            EXPECT_NEAR(fill->rect.max.x, c.extent->second, kGrid);
        }
    }
}

// The thumb is 18 wide, so its centre stays at least 9 from the slider's edges: at 0 it covers 0
// to 18, at 1 it covers 182 to 200. Centred on the track's end at 6 it would stick out by 3
// points. In the middle the limit has no effect.
TEST(SliderStandardLook, ThumbStaysInsideNearBothEndsAndFocusShowsTheRing) {
    for (const auto& [value, centre] : {std::pair{0.0f, 9.0f}, std::pair{1.0f, 191.0f}, std::pair{0.5f, 100.0f}}) {
        // The slider needs a variable it can write to, and the loop's bindings are const.
        float v = value;
        NumberSliderSpec spec{.value = v};
        const auto shapes = slider_shapes(spec);
        // The thumb's outline: an 18 × 17 stroked rect.
        const auto rects = only<RectShape>(shapes);
        // Size and stroke width together single out the outline from the other rects of the thumb
        // and the track.
        const auto cap = std::find_if(rects.begin(), rects.end(), [](const RectShape& r) {
            return std::abs(r.rect.width() - 18.0f) < 1e-3f && std::abs(r.rect.height() - 17.0f) < 1e-3f &&
                   r.stroke.width == 1.0f;
        });
        ASSERT_NE(cap, rects.end());
        EXPECT_NEAR((cap->rect.min.x + cap->rect.max.x) / 2.0f, centre, kGrid) << value;
    }
    toolkit::testing::Harness harness;
    float value = 0.5f;
    NumberSliderSpec spec{.value = value};
    // Three frames share one harness: the first shows the slider, the second clicks it, and the
    // third is painted with the focus already held.
    slider_shapes(spec, {}, &harness);
    slider_shapes(spec, toolkit::testing::click({100.0f, 28.0f}), &harness);
    const auto focused = only<RectShape>(slider_shapes(spec, {}, &harness));
    const bool ring = std::any_of(focused.begin(), focused.end(), [](const RectShape& r) {
        // The ring's rect reaches 1.5 points beyond the 200-point slider on both sides, from -1.5
        // to 201.5, which makes 203.
        return r.stroke.width == 1.5f && std::abs(r.rect.min.x + 1.5f) < kGrid && std::abs(r.rect.width() - 203.0f) < kGrid;
    });
    EXPECT_TRUE(ring);
}

// The compact track runs from 6 to 152, so 0.5 lies at 6 + 73 = 79. With reversed bounds the value
// has no position and the thumb rests at the left end.
TEST(SliderCompactLook, ThumbIsTallerWhileActiveAndAtTheLeftForAnInvalidScale) {
    const toolkit::Color32 green = toolkit::Color32::from_rgb(80, 200, 120);
    struct Case {
        const char* name;
        float minimum;
        float maximum;
        bool hovered;
        float centre_x;
        float height;
    };
    const Case cases[] = {
        {"idle", 0.0f, 1.0f, false, 6.0f + 0.5f * 146.0f, 15.0f},
        {"hovered", 0.0f, 1.0f, true, 6.0f + 0.5f * 146.0f, 18.0f},
        {"invalid scale: left end", 1.0f, 0.0f, false, 6.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.5f;
        NumberSliderSpec spec{.value = value, .compact_colour = green, .minimum = c.minimum, .maximum = c.maximum};
        toolkit::testing::Harness harness;
        // Shows the slider once before the pointer arrives, on the harness that the hovered frame
        // uses too.
        slider_shapes(spec, {}, &harness);
        const auto shapes =
            slider_shapes(spec, c.hovered ? std::vector<toolkit::Event>{toolkit::testing::move_to({60.0f, 14.0f})}
                                          : std::vector<toolkit::Event>{},
                          &harness);
        const auto rects = only<RectShape>(shapes);
        ASSERT_FALSE(rects.empty());
        const RectShape& thumb = rects.back();  // painted last of the rects
        EXPECT_NEAR(thumb.rect.width(), 6.0f, 1e-4f);
        EXPECT_NEAR(thumb.rect.height(), c.height, 1e-4f);
        EXPECT_NEAR((thumb.rect.min.x + thumb.rect.max.x) / 2.0f, c.centre_x, kGrid);
        // The slider's own colour appears on the thumb while hovered; otherwise it has the theme's
        // text colour.
        EXPECT_EQ(thumb.fill, c.hovered ? green : dark_theme().text);
    }
}

// A width of 180 leaves a track of 168 points with 20 intervals of 8.4 each. At 190 the track is
// 178 points and has 40 intervals of 4.45 each. The five majors stay at the quarters in both
// cases, which is every fifth or every tenth interval.
TEST(SliderRulerLook, IntervalsAndMajorsFollowTheWidth) {
    const toolkit::Color32 red = toolkit::Color32::from_rgb(220, 40, 40);
    const toolkit::Color32 blue = toolkit::Color32::from_rgb(40, 40, 220);
    struct Case {
        float width;
        size_t ticks;
        size_t majors;
    };
    for (const Case& c : {Case{180.0f, 21, 5}, Case{190.0f, 41, 5}}) {
        SCOPED_TRACE(c.width);
        float value = 0.3f;
        NumberSliderSpec spec{.value = value, .width = c.width, .ruler_colours = RulerColours{red, blue}};
        const auto shapes = slider_shapes(spec);
        const float left = 6.0f;
        const float right = c.width - 6.0f;
        std::vector<float> majors;
        size_t ticks = 0;
        for (const SegmentShape& s : only<SegmentShape>(shapes)) {
            // Each tick is two segments; count the upper one (ending above the centre, 3 from it).
            if (s.a.x != s.b.x || std::abs(s.a.y - (14.0f - 3.0f)) > 1e-3f) continue;
            ++ticks;
            // Stored as a fraction of the track, so one expectation, i / 4, serves both widths. At
            // 180 the second major is at x = 48, and 42 / 168 = 0.25.
            if (s.stroke.width == 1.5f) majors.push_back((s.a.x - left) / (right - left));
        }
        EXPECT_EQ(ticks, c.ticks);
        ASSERT_EQ(majors.size(), c.majors);
        for (size_t i = 0; i < majors.size(); ++i) EXPECT_NEAR(majors[i], static_cast<float>(i) / 4.0f, 1e-4f);
    }
}

// Two equal ruler colours must show as that one colour in the majors and in the indicator alike,
// and reversed bounds must not stop the ruler from being painted.
TEST(SliderRulerLook, OneColourAndAnInvalidScale) {
    const toolkit::Color32 amber = toolkit::Color32::from_rgb(240, 170, 40);
    float value = 0.5f;
    NumberSliderSpec spec{.value = value, .ruler_colours = RulerColours{amber, amber}, .minimum = 1.0f,
                          .maximum = 0.0f};
    const auto segments = only<SegmentShape>(slider_shapes(spec));
    ASSERT_FALSE(segments.empty());
    // The indicator is painted after the ticks, so it is the last segment. A segment added after
    // it would break this lookup.
    const SegmentShape& indicator = segments.back();
    EXPECT_EQ(indicator.stroke.color, amber) << "idle indicator in the one colour";
    EXPECT_NEAR(indicator.a.x, 6.0f, kGrid) << "an invalid scale puts the cap at the left end";
    // Strokes 1.5 wide are the major ticks; the thinner ones are left unchecked here.
    for (const SegmentShape& s : segments) {
        if (s.stroke.width == 1.5f) {
            EXPECT_EQ(s.stroke.color, amber);
        }
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
