/*
 * Shares a controls page's width between its dials, the feature area and the header. Constant
 * tables list the dials of each tab in drawing order, and page_dials is the one way to them and
 * checks the tab. stage_layout first sizes the feature area, then gives the dials an equal base
 * width, and hands out what is left by weight while it walks from left to right. Parameter lists
 * and looks come from the same tables, so the three public functions agree on what a page shows.
 */
#include "app/views/common/controls/stage_layout.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/state/stage_tab_state.h"
#include "base/check.h"

namespace veltrane {
namespace {

constexpr size_t kImageFeatureSlot = 2;  // the Image feature sits between its second and third dial
// Caps only the equal base width; a dial's share of the spare width comes on top, so dials can end
// up wider.
constexpr float kDialCap = 68.0f;
// Must be at least the length of the longest table, now the 7 of kDynamics: page_parameters copies
// each table into a row of this size without a bounds check.
constexpr size_t kMostDials = 7;

struct PageDial {
    ParamId id;
    DialKindWeight look;
};

constexpr DialKindWeight knob_dial(uint8_t cap_style, float weight) { return {DialShape::Knob, cap_style, weight}; }
// The cap style stays 0 because only knobs have a cap.
constexpr DialKindWeight face_dial(DialShape shape, float weight) { return {shape, 0, weight}; }

using enum ParamId;
constexpr PageDial kTone[] = {
    {Input, knob_dial(7, 1.0f)},
    {LowCut, face_dial(DialShape::ResponseFace, 1.09f)},
    {Bass, face_dial(DialShape::Fader, 1.0f)},
    {Body, face_dial(DialShape::Fader, 1.0f)},
    {Presence, face_dial(DialShape::Fader, 1.0f)},
    {Air, face_dial(DialShape::Fader, 1.0f)},
};
constexpr PageDial kContour[] = {
    {BassControl, face_dial(DialShape::ContourRing, 1.0f)},
    {LowMidControl, face_dial(DialShape::ContourRing, 1.0f)},
    {HarshnessControl, face_dial(DialShape::ContourRing, 1.0f)},
};
constexpr PageDial kDynamics[] = {
    {Threshold, knob_dial(2, 1.32f)},
    {Ratio, face_dial(DialShape::ResponseFace, 1.15f)},
    {Attack, knob_dial(1, 1.0f)},
    {Release, knob_dial(1, 1.0f)},
    {SidechainLowCut, knob_dial(1, 0.65f)},
    {CompressionMix, knob_dial(5, 0.85f)},
    {Transients, knob_dial(8, 0.88f)},
};
constexpr PageDial kColour[] = {
    {Drive, knob_dial(10, 1.13f)},
    {Asymmetry, knob_dial(0, 0.54f)},
    {SaturationMix, face_dial(DialShape::ResponseFace, 1.68f)},
};
constexpr PageDial kImage[] = {
    {Width, face_dial(DialShape::ResponseFace, 1.38f)},
    {MonoBass, knob_dial(3, 0.73f)},
    {Balance, face_dial(DialShape::ResponseFace, 1.38f)},
    {SideAir, knob_dial(3, 0.73f)},
};
constexpr PageDial kLimit[] = {
    {Gain, face_dial(DialShape::Fader, 0.71f)},
    {Ceiling, knob_dial(6, 1.12f)},
    {LimiterRelease, face_dial(DialShape::ResponseFace, 1.36f)},
    {Hold, knob_dial(4, 0.64f)},
    {StereoLink, face_dial(DialShape::ResponseFace, 1.36f)},
};
// Bass, CompressionMix, SaturationMix and Width are knobs of one style here but look different on
// their own pages, which is why a look is found by tab and parameter together.
constexpr PageDial kOverview[] = {
    {Amount, knob_dial(2, 1.9f)},
    {Bass, knob_dial(5, 1.0f)},
    {CompressionMix, knob_dial(5, 1.0f)},
    {SaturationMix, knob_dial(5, 1.0f)},
    {Width, knob_dial(5, 1.0f)},
    {Gain, face_dial(DialShape::Fader, 0.64f)},
};

std::span<const PageDial> page_dials(uint8_t tab) {
    VELTRANE_CHECK(tab <= kOverviewTab);
    switch (tab) {
        case 0: return kTone;
        case 1: return kContour;
        case 2: return kDynamics;
        case 3: return kColour;
        case 4: return kImage;
        case 5: return kLimit;
        // After the check above only the Overview tab gets here.
        default: return kOverview;
    }
}

// The widest the stage's feature area may be for a page height and dial room.
float feature_limit(uint8_t tab, float height, float room) {
    // The tighter of a height limit and a width limit holds: tab 1 at height 200 and room 800
    // gives min(268, 256) = 256. Tone falls to the default and has no feature area.
    switch (tab) {
        case 1: return std::min(1.34f * height, 0.32f * room);
        case 2: return std::min(0.92f * height, 0.205f * room);
        case 3: return std::min(1.12f * height, 0.31f * room);
        case 4: return std::min(0.97f * height, 0.24f * room);
        case 5: return std::min(0.96f * height, 0.245f * room);
        case 6: return std::min(1.35f * height, 0.274f * room);
        default: return 0.0f;
    }
}

}  // namespace

std::span<const ParamId> page_parameters(uint8_t tab) {
    // Built once on the first call and kept for the program's life, so the returned spans stay
    // valid.
    static const auto ids = [] {
        std::array<std::array<ParamId, kMostDials>, kOverviewTab + 1> all{};
        for (uint8_t t = 0; t <= kOverviewTab; ++t) std::ranges::transform(page_dials(t), all[t].begin(), &PageDial::id);
        return all;
    }();
    const size_t count = page_dials(tab).size();  // checks the tab
    // Rows of shorter pages end in value-initialised ids that are no dials; the count cuts them
    // off.
    return std::span<const ParamId>(ids[tab]).first(count);
}

DialKindWeight dial_kind_and_weight(uint8_t tab, ParamId id) {
    for (const PageDial& dial : page_dials(tab)) {
        if (dial.id == id) return dial.look;
    }
    VELTRANE_CHECK_MSG(false, "the page shows no dial of this parameter");
    return {};
}

StageLayout stage_layout(const toolkit::Rect& page, uint8_t tab) {
    const std::span<const PageDial> dials = page_dials(tab);
    const float w = page.width();
    const float margin = w > 740.0f ? 10.0f : 6.0f;
    const float header = tab == kOverviewTab ? 0.0f : (w < 660.0f ? 41.0f : 48.0f);
    const float room = w - header - 2.0f * margin;
    const auto n = static_cast<float>(dials.size());
    const float gap = room > 700.0f ? 75.0f : 55.0f;
    // Each dial has `gap` reserved before the feature area gets anything. Dynamics at width 500
    // and height 200 has room 447, less 7 * 55 leaves 62, below its limit of about 92; the dials
    // are then 55 wide with nothing spare.
    const float feature = std::clamp(room - n * gap, 0.0f, feature_limit(tab, page.height(), room));
    const float base = std::min((room - feature) / n, kDialCap);
    // If the base is the full equal share, rounding could take this just below zero.
    const float spare = std::max(room - feature - n * base, 0.0f);
    float weights = 0.0f;
    for (const PageDial& dial : dials) weights += dial.look.weight;

    constexpr float inf = std::numeric_limits<float>::infinity();
    StageLayout layout;
    layout.page = page;
    layout.feature = {{inf, page.min.y}, {-inf, page.max.y}};
    layout.tab = tab;
    layout.dials.reserve(dials.size());
    const size_t feature_slot = tab == kImageTab ? kImageFeatureSlot : 0;
    float x = page.min.x + margin;
    for (size_t i = 0; i < dials.size(); ++i) {
        // A feature area of 1 point or less is dropped: its rectangle stays empty and the dials
        // take no offset.
        if (i == feature_slot && feature > 1.0f) {
            // Except on Image, the area starts at the page edge and so covers the left margin too.
            const float left = tab == kImageTab ? x : page.min.x;
            layout.feature = {{left, page.min.y}, {x + feature, page.max.y}};
            x += feature;
        }
        // Dynamics at width 1000 and height 200 has a base of 68 and 272 spare; Threshold gets 68
        // + 272 * 1.32 / 6.85, about 120. The shares add up to the spare width, so the last dial
        // ends one margin before the header.
        const float x1 = x + base + spare * dials[i].look.weight / weights;
        const DialKindWeight& look = dials[i].look;
        layout.dials.push_back({static_cast<uint32_t>(dials[i].id), {{x, page.min.y}, {x1, page.max.y}}, look.shape,
                                look.cap_style});
        x = x1;
    }
    layout.header = {{page.max.x - header, page.min.y}, {page.max.x, page.max.y}};
    return layout;
}

}  // namespace veltrane
