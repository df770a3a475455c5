// A controls page's placement: which dials each page shows with their kinds and weights, and where the
// dials, the feature area and the header go at the page sizes the pane meets.
#include "app/views/common/controls/stage_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/tests/expect_check_failure.h"

namespace veltrane {
namespace {

using enum ParamId;
using enum DialShape;

// Checks the placement code against values worked out independently of it: a hand-written table of
// dials per page, and a second statement of the width formula. The first test compares the table
// with page_parameters and dial_kind_and_weight. The later tests take ids and weights from those
// two functions, so their results mean little while the first one fails. The placement tests split
// a page's width into header, two margins, feature and dials, and check that the parts meet edge
// to edge and add up to the page.
struct DialRow {
    // Part of the lookup key beside the id, because one parameter can look different from page to
    // page: Bass is a Knob of weight 1.0 on tab 6 and a Fader on tab 0.
    uint8_t tab;
    ParamId id;
    DialShape shape;
    // 0 on every row whose shape is not Knob. The converse does not hold, since Asymmetry is a
    // Knob with cap style 0, so the shape has to be read first.
    uint8_t cap_style;
    // A share of the width left over once each dial has its base width, not a width in itself. It
    // has no effect on a page too narrow to leave any.
    float weight;
};

// Every page's dials in drawing order; the Tone frequencies (3, 5, 7) have none.
const DialRow kDials[] = {
    {6, Amount, Knob, 2, 1.9f}, {6, Bass, Knob, 5, 1.0f},
    {6, CompressionMix, Knob, 5, 1.0f}, {6, SaturationMix, Knob, 5, 1.0f},
    {6, Width, Knob, 5, 1.0f}, {6, Gain, Fader, 0, 0.64f},
    {0, Input, Knob, 7, 1.0f}, {0, LowCut, ResponseFace, 0, 1.09f},
    {0, Bass, Fader, 0, 1.0f}, {0, Body, Fader, 0, 1.0f},
    {0, Presence, Fader, 0, 1.0f}, {0, Air, Fader, 0, 1.0f},
    {1, BassControl, ContourRing, 0, 1.0f}, {1, LowMidControl, ContourRing, 0, 1.0f},
    {1, HarshnessControl, ContourRing, 0, 1.0f}, {2, Threshold, Knob, 2, 1.32f},
    {2, Ratio, ResponseFace, 0, 1.15f}, {2, Attack, Knob, 1, 1.0f},
    {2, Release, Knob, 1, 1.0f}, {2, SidechainLowCut, Knob, 1, 0.65f},
    {2, CompressionMix, Knob, 5, 0.85f}, {2, Transients, Knob, 8, 0.88f},
    {3, Drive, Knob, 10, 1.13f}, {3, Asymmetry, Knob, 0, 0.54f},
    {3, SaturationMix, ResponseFace, 0, 1.68f}, {4, Width, ResponseFace, 0, 1.38f},
    {4, MonoBass, Knob, 3, 0.73f}, {4, Balance, ResponseFace, 0, 1.38f},
    {4, SideAir, Knob, 3, 0.73f}, {5, Gain, Fader, 0, 0.71f},
    {5, Ceiling, Knob, 6, 1.12f}, {5, LimiterRelease, ResponseFace, 0, 1.36f},
    {5, Hold, Knob, 4, 0.64f}, {5, StereoLink, ResponseFace, 0, 1.36f},
};

// Rows are filtered by tab in table order, so the vector comparison at the end fails on a wrong
// order as well as on a missing or extra dial. A new dial needs its row at the matching position.
TEST(StageLayout, EveryPageListsItsDialsWithKindAndWeight) {
    for (uint8_t tab = 0; tab <= 6; ++tab) {
        std::vector<ParamId> expected;
        for (const DialRow& row : kDials) {
            if (row.tab != tab) continue;
            expected.push_back(row.id);
            const DialKindWeight look = dial_kind_and_weight(tab, row.id);
            EXPECT_EQ(look.shape, row.shape) << int(tab) << " id " << int(row.id);
            EXPECT_EQ(look.cap_style, row.cap_style) << int(tab) << " id " << int(row.id);
            EXPECT_FLOAT_EQ(look.weight, row.weight) << int(tab) << " id " << int(row.id);
        }
        // The span is copied into a vector because std::span has no equality operator.
        const std::span<const ParamId> ids = page_parameters(tab);
        EXPECT_EQ(std::vector<ParamId>(ids.begin(), ids.end()), expected) << "tab " << int(tab);
    }
    // The stage pages list every parameter their stage displays, in id order.
    EXPECT_EQ(page_parameters(1).front(), BassControl);
    EXPECT_EQ(page_parameters(5).back(), StereoLink);
}

// A valid parameter id is not enough: BassFrequency belongs to Tone yet has no dial there, and
// Amount has one on tab 6 but not on tab 2. Tab 7 is the first index past the last page, for the
// list and for the placement alike.
TEST(StageLayout, AParameterThePageDoesNotShowOrATabPastOverviewFailsACheck) {
    EXPECT_CHECK_FAILURE(dial_kind_and_weight(0, BassFrequency), "no dial");
    EXPECT_CHECK_FAILURE(dial_kind_and_weight(2, Amount), "no dial");
    EXPECT_CHECK_FAILURE(page_parameters(7), "tab");
    EXPECT_CHECK_FAILURE(stage_layout({{0.0f, 0.0f}, {900.0f, 200.0f}}, 7), "tab");
}

float width_of(const DialItem& dial) { return dial.rect.width(); }
// The divisor when spare width is shared out. For tab 2 it is 1.32 + 1.15 + 1 + 1 + 0.65 + 0.85 +
// 0.88 = 6.85.
float weight_sum(uint8_t tab) {
    float sum = 0.0f;
    for (const ParamId id : page_parameters(tab)) sum += dial_kind_and_weight(tab, id).weight;
    return sum;
}

// One page worked by hand. Without the cap each of the seven dials would get (832 − 170.56) / 7 ≈
// 94.5, so the base stops at 68 and 832 − 170.56 − 476 = 185.44 is left to share by weight.
TEST(StageLayout, DynamicsAt900By200) {
    const StageLayout layout = stage_layout({{0.0f, 0.0f}, {900.0f, 200.0f}}, 2);
    ASSERT_EQ(layout.dials.size(), 7u);
    EXPECT_NEAR(weight_sum(2), 6.85f, 1e-5f);
    // m = 900 − 48 − 2 · 10 = 832; B = min(0.92 · 200, 0.205 · 832) = 170.56; C = 68; spare 185.44.
    EXPECT_NEAR(layout.feature.min.x, 0.0f, 1e-4f);
    // The feature's rectangle starts at the page edge and takes in the left margin, hence 10 on
    // top of its own 170.56.
    EXPECT_NEAR(layout.feature.max.x, 10.0f + 170.56f, 1e-3f);
    EXPECT_NEAR(width_of(layout.dials[0]), 68.0f + 185.44f * 1.32f / 6.85f, 1e-3f);
    // The same width as a plain number, with a looser tolerance for its rounding, so the
    // expectation does not rest on the formula alone.
    EXPECT_NEAR(width_of(layout.dials[0]), 103.73f, 5e-3f);
    EXPECT_NEAR(layout.dials[0].rect.min.x, 180.56f, 1e-3f);
    EXPECT_NEAR(layout.dials.back().rect.max.x, 842.0f, 1e-3f) << "the right margin before the header";
    EXPECT_EQ(layout.header, (toolkit::Rect{{852.0f, 0.0f}, {900.0f, 200.0f}}));
    EXPECT_EQ(layout.tab, 2);
}

struct FeatureLimit {
    // Multiplied by the page height. On tab 2 at 900 × 150 this gives 0.92 · 150 = 138, below
    // 0.205 · 832 = 170.56, so the height decides.
    float per_height;
    // Multiplied by the room between the margins, with the header already taken off, not by the
    // page width. The smaller of the two products is the limit.
    float per_room;
};
// The feature's width limit of each page (Tone has none).
constexpr FeatureLimit kLimits[] = {{0.0f, 0.0f},     {1.34f, 0.32f}, {0.92f, 0.205f}, {1.12f, 0.31f},
                                    {0.97f, 0.24f},   {0.96f, 0.245f}, {1.35f, 0.274f}};

TEST(StageLayout, EveryPageAtEverySize) {
    for (uint8_t tab = 0; tab <= 6; ++tab) {
        // The three widths fall on different sides of the breakpoints: 500 has the 41-point header
        // and 6-point margins, 700 the 48-point header with 6-point margins, and 900 the 48-point
        // header with 10-point margins.
        for (const float w : {500.0f, 700.0f, 900.0f}) {
            for (const float h : {150.0f, 260.0f}) {
                SCOPED_TRACE(testing::Message() << "tab " << int(tab) << " at " << w << " × " << h);
                // The page starts away from the origin, so a placement that forgets to add the
                // page's corner fails.
                const toolkit::Rect page{{30.0f, 40.0f}, {30.0f + w, 40.0f + h}};
                const StageLayout layout = stage_layout(page, tab);
                const float margin = w > 740.0f ? 10.0f : 6.0f;
                // Tab 6 has no header, which the layout reports as a rectangle of zero width at
                // the page's right edge.
                const float header = tab == 6 ? 0.0f : (w < 660.0f ? 41.0f : 48.0f);
                const float room = w - header - 2.0f * margin;
                const float n = static_cast<float>(page_parameters(tab).size());
                const float limit = std::min(kLimits[tab].per_height * h, kLimits[tab].per_room * room);
                // The dials reserve 55 or 75 points each before the feature gets anything. On tab
                // 2 at 500 wide the room is 447, so 447 − 7 · 55 = 62 is left, below the limit of
                // 0.205 · 447 ≈ 91.6, and the feature is 62 wide.
                const float feature = std::clamp(room - n * (room > 700.0f ? 75.0f : 55.0f), 0.0f, limit);
                EXPECT_EQ(layout.header, (toolkit::Rect{{page.max.x - header, page.min.y}, page.max}));
                // An ASSERT, because the checks below index the dials by position and would read
                // past the end of a shorter list.
                ASSERT_EQ(layout.dials.size(), page_parameters(tab).size());

                float total = 0.0f;
                for (size_t i = 0; i < layout.dials.size(); ++i) {
                    const DialItem& dial = layout.dials[i];
                    EXPECT_EQ(dial.id, static_cast<uint32_t>(page_parameters(tab)[i]));
                    const DialKindWeight look = dial_kind_and_weight(tab, page_parameters(tab)[i]);
                    EXPECT_EQ(dial.shape, look.shape);
                    EXPECT_EQ(dial.cap_style, look.cap_style);
                    EXPECT_EQ(dial.rect.min.y, page.min.y);
                    EXPECT_EQ(dial.rect.max.y, page.max.y);
                    total += width_of(dial);
                    // On tab 4 the feature stands between the second and third dial, so that one
                    // pair does not touch. All other neighbours share an edge.
                    if (i > 0 && !(tab == 4 && i == 2 && feature > 1.0f)) {
                        EXPECT_FLOAT_EQ(dial.rect.min.x, layout.dials[i - 1].rect.max.x);
                    }
                }
                EXPECT_NEAR(total + feature, room, 1e-3f);
                // Beyond the even base width, the spare room goes by weight.
                const float base = std::min((room - feature) / n, 68.0f);
                // Zero when the dials get less than 68 each. Tab 2 at 500 wide gives (447 − 62) /
                // 7 = 55 for every dial, whatever its weight.
                const float spare = room - feature - n * base;
                for (size_t i = 0; i < layout.dials.size(); ++i) {
                    const float weight = dial_kind_and_weight(tab, page_parameters(tab)[i]).weight;
                    EXPECT_NEAR(width_of(layout.dials[i]), base + spare * weight / weight_sum(tab), 1e-3f);
                }

                // No feature is reported as an inverted, infinite rectangle, so callers can tell
                // by min.x being greater than max.x. At the sizes tested here only tab 0 comes
                // this way; its limit is zero.
                if (feature <= 1.0f) {
                    EXPECT_EQ(layout.feature.min.x, std::numeric_limits<float>::infinity());
                    EXPECT_EQ(layout.feature.max.x, -std::numeric_limits<float>::infinity());
                    EXPECT_FLOAT_EQ(layout.dials[0].rect.min.x, page.min.x + margin);
                } else if (tab == 4) {
                    EXPECT_FLOAT_EQ(layout.dials[0].rect.min.x, page.min.x + margin);
                    EXPECT_FLOAT_EQ(layout.feature.min.x, layout.dials[1].rect.max.x);
                    EXPECT_NEAR(layout.feature.max.x, layout.dials[2].rect.min.x, 1e-4f);
                    EXPECT_NEAR(layout.feature.width(), feature, 1e-3f);
                } else {
                    // Here the feature swallows the left margin, while on tab 4 the first dial
                    // keeps the margin and the feature's width is the bare one.
                    EXPECT_EQ(layout.feature.min.x, page.min.x);
                    EXPECT_NEAR(layout.feature.max.x, page.min.x + margin + feature, 1e-3f);
                    EXPECT_NEAR(layout.dials[0].rect.min.x, layout.feature.max.x, 1e-4f);
                }
                if (feature > 1.0f) {
                    EXPECT_EQ(layout.feature.min.y, page.min.y);
                    EXPECT_EQ(layout.feature.max.y, page.max.y);
                }
                if (tab == 0) {
                    EXPECT_GT(layout.feature.min.x, layout.feature.max.x) << "Tone has no feature";
                }
            }
        }
    }
}

TEST(StageLayout, ACrampedPageHasNoFeatureAndEvenDials) {
    // Limit at 300 wide: m = 300 − 41 − 12 = 247 ≤ 5 · 55, so no feature and 247 / 5 each.
    const StageLayout layout = stage_layout({{0.0f, 0.0f}, {300.0f, 150.0f}}, 5);
    EXPECT_GT(layout.feature.min.x, layout.feature.max.x);
    // The base is the smaller of 49.4 and 68, which uses up the room, so weights from 0.64 to 1.36
    // make no difference.
    for (const DialItem& dial : layout.dials) EXPECT_NEAR(width_of(dial), 247.0f / 5.0f, 1e-4f);
}

TEST(StageLayout, AWidePageSpreadsTheSpareByWeight) {
    // Above 68 per dial each dial grows by its weight; with the feature capped by the height, the
    // Overview's Amount grows 1.9 times as fast as Bass.
    const StageLayout narrow = stage_layout({{0.0f, 0.0f}, {1400.0f, 150.0f}}, 6);
    // The feature stays at 1.35 · 150 = 202.5 on both pages, so all 400 extra points go to the
    // dials: Amount gains 400 · 1.9 / 6.54 ≈ 116.2 and Bass about 61.2.
    const StageLayout wide = stage_layout({{0.0f, 0.0f}, {1800.0f, 150.0f}}, 6);
    const float amount = width_of(wide.dials[0]) - width_of(narrow.dials[0]);
    const float bass = width_of(wide.dials[1]) - width_of(narrow.dials[1]);
    EXPECT_GT(bass, 0.0f);
    EXPECT_NEAR(amount / bass, 1.9f, 1e-3f);
}

}  // namespace
}  // namespace veltrane
