// The dial's compact label: the fixed short words, and the long-or-short choice measured either side of
// the width where the long word stops fitting, in English, German and Russian (long words) and Korean
// (a long word with a space).
#include "app/views/common/controls/compact_label.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/text/studio_names.h"
#include "toolkit/paint/painter.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;

constexpr uint8_t kTone = 0, kDynamics = 2, kColour = 3, kLimit = 5;

// Runs the label in a harness frame, where the painter has the program's fonts.
std::string label(LanguageCode language, ParamId id, float width, uint8_t tab) {
    std::string out;
    ui_kit::testing::painted(
        [&](const toolkit::Painter& painter) { out = compact_parameter_label(painter, language, id, width, tab); });
    return out;
}

float measured(LanguageCode language, std::string_view key, float size) {
    float width = 0.0f;
    ui_kit::testing::painted([&](const toolkit::Painter& painter) {
        const std::string word(translate_app_text(language, key));
        width = painter.layout_no_wrap(word, {size, toolkit::proportional_family()}, {})->size().x;
    });
    return width;
}

TEST(CompactParameterLabel, FixedWordsAndTheWidthWhereTheFullLabelReturns) {
    struct Case {
        LanguageCode language;
        ParamId id;
        float width;
        uint8_t tab;
        std::string_view expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {English, ParamId::CompressionMix, 300, kDynamics, "Mix"},
        {German, ParamId::CompressionMix, 300, kDynamics, "Anteil"},
        {English, ParamId::Transients, 104.5f, kDynamics, "Punch"},
        {Russian, ParamId::Transients, 60, kDynamics, "Удар"},
        {English, ParamId::Transients, 105, kDynamics, "Transients"},
        {English, ParamId::SaturationMix, 80, kColour, "Colour"},
        {German, ParamId::SaturationMix, 80, kColour, "Färbung"},
        {German, ParamId::SaturationMix, 105, kColour, "Sättigungsanteil"},
        {English, ParamId::Threshold, 30, kDynamics, "Threshold"},
        {English, ParamId::Release, 30, kDynamics, "Rel."},
        {English, ParamId::LimiterRelease, 30, kLimit, "Rel."},
        {German, ParamId::LimiterRelease, 105, kLimit, "Limiter-Release"},
        {English, ParamId::CompressionMix, 30, kTone, "Comp"},
        {English, ParamId::CompressionMix, nan, kTone, "Compression mix"},
        // English and Korean write Low cut with a space: never shortened, however narrow.
        {English, ParamId::SidechainLowCut, 20, kDynamics, "Low cut"},
        {Korean, ParamId::SidechainLowCut, 20, kDynamics, "로우 컷"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " at " + std::to_string(c.width));
        EXPECT_EQ(label(c.language, c.id, c.width, c.tab), c.expected);
    }
}

TEST(CompactParameterLabel, LongWordUntilItNoLongerFitsThenTheShortWord) {
    struct Case {
        LanguageCode language;
        ParamId id;
        std::string_view long_key, short_key;
    };
    const Case cases[] = {
        {English, ParamId::Release, "Release", "Rel."},
        {German, ParamId::Release, "Release", "Rel."},
        {Russian, ParamId::LimiterRelease, "Release", "Rel."},
        {German, ParamId::SidechainLowCut, "Low cut", "HPF"},
        {English, ParamId::CompressionMix, "Dynamics", "Comp"},
        {Russian, ParamId::CompressionMix, "Dynamics", "Comp"},
    };
    int crossings = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.long_key) + " in language " + std::to_string(int(c.language)));
        const std::string long_word(translate_app_text(c.language, c.long_key));
        const std::string short_word(translate_app_text(c.language, c.short_key));
        ASSERT_NE(long_word, short_word);
        // The long word fits while its width ≤ w − 6 + 0.25, measured at 12 px from a 92-px dial up, else 11 px.
        for (const float size : {11.0f, 12.0f}) {
            const float meets = measured(c.language, c.long_key, size) + 5.75f;
            const bool in_band = size == 12.0f ? meets - 1 >= 92 && meets + 1 < kCompactLabelWidth : meets + 1 < 92;
            if (!in_band) continue;
            ++crossings;
            EXPECT_EQ(label(c.language, c.id, meets - 1, kLimit), short_word) << meets;
            EXPECT_EQ(label(c.language, c.id, meets + 1, kLimit), long_word) << meets;
        }
    }
    EXPECT_GE(crossings, 4);  // most long words meet their width inside the compact band
}

}  // namespace
}  // namespace veltrane
