// Numbers, units and names as the studio shows them, as tables of cases across the languages: decimals
// from the float's exact value without a negative zero and with the decimal comma, levels, percentages,
// every unit kind at its edges, and the stage, genre, parameter and preset names.

#include <gtest/gtest.h>

#include <limits>

#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "base/test_support/non_finite.h"
#include "base/tests/expect_check_failure.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Rounding comes before the sign is settled. -0.04f at one decimal rounds to zero and must lose
// its minus, while -0.06f rounds to -0.1 and keeps it.
TEST(FormatDecimal, RoundsTheExactValueDropsANegativeZeroAndLocalisesThePoint) {
    struct Case {
        LanguageCode code;
        float value;
        int decimals;
        std::string_view text;
    };
    // Digits are not grouped, so 48000 and -1234,56 carry no thousands separator, and None is
    // written with a point as English is. NaN and the infinities come out as lower-case words,
    // with no decimals added and the sign of -inf kept.
    const Case cases[] = {
        {English, -0.04f, 1, "0.0"},     {English, -0.06f, 1, "-0.1"},    {English, -0.0f, 0, "0"},
        {English, -0.004f, 2, "0.00"},   {German, -0.04f, 1, "0,0"},
        // The float's exact binary value decides: 2.675f is 2.67499995…, 0.15f is 0.15000000596….
        {English, 2.675f, 2, "2.67"},    {English, 0.15f, 1, "0.2"},      {English, 1.005f, 2, "1.00"},
        {English, 1.5f, 1, "1.5"},       {SimplifiedChinese, 1.5f, 1, "1.5"}, {TraditionalChinese, 1.5f, 1, "1.5"},
        {Japanese, 1.5f, 1, "1.5"},      {Korean, 1.5f, 1, "1.5"},        {German, 1.5f, 1, "1,5"},
        {French, 1.5f, 1, "1,5"},        {Spanish, 1.5f, 1, "1,5"},       {Portuguese, 1.5f, 1, "1,5"},
        {Russian, 1.5f, 1, "1,5"},       {None, 1.5f, 1, "1.5"},
        {German, -1234.56f, 2, "-1234,56"}, {English, 48000.0f, 0, "48000"}, {Russian, 7.0f, 0, "7"},
        {German, kNaN, 1, "nan"},        {German, kInf, 2, "inf"},        {French, -kInf, 0, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_decimal(c.code, c.value, c.decimals), c.text) << c.value << " with " << c.decimals << " in " << int(c.code);
    }
}

// -1 and 10 are the nearest values outside the range, so a check loosened by one step at either
// end fails here.
TEST(FormatDecimal, DecimalsOutsideZeroToNineFailACheck) {
    EXPECT_CHECK_FAILURE(format_decimal(English, 1.0f, -1), "decimals");
    EXPECT_CHECK_FAILURE(format_decimal(English, 1.0f, 10), "decimals");
}

// The limit is tested on the value before rounding. -100.0f already gives the infinity sign, but
// -99.96f lies above the limit and is written as -100.0, although both would round to the same
// digits.
TEST(FormatLevelDb, MinusInfinityAtAndBelowMinus100) {
    struct Case {
        LanguageCode code;
        float value;
        std::string_view text;
    };
    // 3.25f is exact in binary, so it is a true tie and goes to the even digit, 3.2, where half
    // away from zero would give 3.3. The infinity text uses the minus sign U+2212, while ordinary
    // levels keep the ASCII hyphen. NaN is not at or below -100, so it reaches the digits as nan.
    const Case cases[] = {
        {English, -100.0f, "\u2212\u221E"}, {English, -250.0f, "\u2212\u221E"}, {German, -kInf, "\u2212\u221E"},
        {English, -99.96f, "-100.0"},       {German, -99.96f, "-100,0"},        {English, -0.02f, "0.0"},
        {English, 3.25f, "3.2"},            {Russian, -14.04f, "-14,0"},        {English, kNaN, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_level_db(c.code, c.value), c.text) << c.value << " in " << int(c.code);
}

// German and Russian put a no-break space, U+00A0, before the sign, so a line break cannot part it
// from the number. Portuguese takes no space although it has a decimal comma, so the spacing
// cannot be derived from the comma rule.
TEST(FormatPercent, DigitsWithTheLanguagesSpacing) {
    EXPECT_EQ(format_percent(English, 42), "42%");
    EXPECT_EQ(format_percent(Portuguese, 150), "150%");
    EXPECT_EQ(format_percent(German, 150), "150\u00A0%");
    // 4294967295 is the largest 32-bit unsigned value and must come through without wrapping or
    // turning negative. It is also the number at which the percentages of format_parameter_value
    // saturate.
    EXPECT_EQ(format_percent(Russian, 4294967295u), "4294967295\u00A0%");
    EXPECT_EQ(format_percent(Korean, 0), "0%");
    EXPECT_EQ(format_percent(None, 7), "7%");
}

TEST(FormatParameterValue, EachUnitKindAtItsEdges) {
    struct Case {
        LanguageCode code;
        ParamId id;
        float value;
        std::string_view text;
    };
    using P = ParamId;
    // Steps between formats look at the unrounded value, so a text may seem to cross one: 9.96 is
    // below 10 and keeps its decimal, giving "10.0 ms", while 10 itself gives "10 ms". Ties in
    // percentages go away from zero, 2.5 to 3%, unlike the even-digit ties of format_level_db. NaN
    // reads nan in decibels and hertz, 0% as a percentage and Off on a switch. Negative
    // percentages use U+2212, but decibels keep the hyphen.
    const Case cases[] = {
        // Decibels: "+" from 0.05 up on ranges below 0, never on Input and Gain.
        {English, P::Bass, 0.04f, "0.0 dB"},       {English, P::Bass, 0.05f, "+0.1 dB"},
        {English, P::Bass, 2.0f, "+2.0 dB"},        {English, P::Bass, -3.0f, "-3.0 dB"},
        {English, P::Bass, -0.04f, "0.0 dB"},       {German, P::Bass, 2.0f, "+2,0 dB"},
        {Russian, P::Air, 8.0f, "+8,0 дБ"},         {English, P::Threshold, -18.0f, "-18.0 dB"},
        {English, P::Threshold, 0.0f, "0.0 dB"},    {English, P::Drive, 6.0f, "6.0 dB"},
        {English, P::Input, 2.0f, "2.0 dB"},        {English, P::Gain, 2.0f, "2.0 dB"},
        {English, P::Ceiling, -1.0f, "-1.0 dB"},    {English, P::SideAir, kNaN, "nan dB"},
        // Percent: rounded half away from zero, saturating, "−" from −0.5 down.
        {English, P::Amount, 100.0f, "100%"},       {English, P::Transients, -0.4f, "0%"},
        {English, P::Transients, -0.5f, "\u22121%"}, {English, P::Transients, 0.5f, "1%"},
        {English, P::Transients, 2.5f, "3%"},       {German, P::Amount, 150.0f, "150\u00A0%"},
        {Portuguese, P::Amount, 150.0f, "150%"},    {French, P::Balance, -25.0f, "\u221225\u00A0%"},
        {English, P::Width, kNaN, "0%"},            {English, P::Width, 1e10f, "4294967295%"},
        {English, P::Balance, -1e10f, "\u22124294967295%"},
        // Frequency: "Off" below 0.5; the kHz step on the unrounded value.
        {English, P::LowCut, 0.4f, "Off"},          {German, P::LowCut, 0.4f, "Aus"},
        {English, P::BassFrequency, 95.0f, "95 Hz"}, {English, P::PresenceFrequency, 999.6f, "1000 Hz"},
        {English, P::PresenceFrequency, 1000.0f, "1.00 kHz"}, {English, P::PresenceFrequency, 2800.0f, "2.80 kHz"},
        {German, P::PresenceFrequency, 2800.0f, "2,80 kHz"},  {Russian, P::PresenceFrequency, 2800.0f, "2,80 кГц"},
        {Russian, P::MonoBass, 120.0f, "120 Гц"},   {English, P::LowCut, kNaN, "nan Hz"},
        // Milliseconds: one decimal below 10.
        {English, P::Attack, 0.2f, "0.2 ms"},       {English, P::Attack, 9.96f, "10.0 ms"},
        {English, P::Attack, 10.0f, "10 ms"},       {English, P::Attack, 25.0f, "25 ms"},
        {Russian, P::Hold, 0.2f, "0,2 мс"},
        // Ratio: "∶1" untranslated.
        {English, P::Ratio, 2.0f, "2.0\u22361"},    {German, P::Ratio, 2.5f, "2,5\u22361"},
        {Japanese, P::Ratio, 10.0f, "10.0\u22361"},
        // Switches.
        {English, P::ToneEnabled, 1.0f, "On"},      {English, P::Bypass, 0.0f, "Off"},
        {English, P::LimiterEnabled, 0.5f, "On"},   {English, P::LimiterEnabled, 0.49f, "Off"},
        {German, P::ToneEnabled, 1.0f, "Ein"},      {Japanese, P::Bypass, 0.0f, "オフ"},
        {English, P::Bypass, kNaN, "Off"},          {None, P::ColourEnabled, 1.0f, "On"},
    };
    for (const Case& c : cases) {
        // The message gives the parameter's index, since a ParamId has no text of its own here.
        EXPECT_EQ(format_parameter_value(c.code, c.id, c.value), c.text)
            << "id " << index_of(c.id) << " at " << c.value << " in " << int(c.code);
    }
}

TEST(StudioNames, StagesGenresAndParameterLabels) {
    struct Case {
        // The table keeps views of what the calls return and reads them later in the loop, so the
        // name functions must return views of lasting text. A std::string returned by value would
        // be destroyed before the comparison.
        std::string_view text;
        std::string_view expected;
    };
    // The shown names are not the enumerators' names: Stereo reads "Image" and Limiter reads
    // "Limit". None falls back to English.
    const Case cases[] = {
        {stage_name(English, ParamSection::Tone), "Tone"},       {stage_name(English, ParamSection::Contour), "Contour"},
        {stage_name(English, ParamSection::Dynamics), "Dynamics"}, {stage_name(English, ParamSection::Colour), "Colour"},
        {stage_name(English, ParamSection::Stereo), "Image"},    {stage_name(English, ParamSection::Limiter), "Limit"},
        {stage_name(German, ParamSection::Stereo), "Stereobild"}, {stage_name(None, ParamSection::Tone), "Tone"},
        {genre_name(English, Genre::Pop), "Pop"},                {genre_name(English, Genre::Repair), "Repair"},
        {genre_name(English, Genre::Heavy), "Heavy"},            {genre_name(Japanese, Genre::Score), "劇伴"},
        {genre_name(Spanish, Genre::Drums), "Batería"},
        // A stage's switch is labelled with the stage; Bypass keeps its own label.
        {parameter_label(English, ParamId::ToneEnabled), "Tone"}, {parameter_label(English, ParamId::StereoEnabled), "Image"},
        {parameter_label(English, ParamId::LimiterEnabled), "Limit"}, {parameter_label(English, ParamId::Bypass), "Bypass"},
        {parameter_label(German, ParamId::ToneEnabled), "Klangfarbe"}, {parameter_label(Russian, ParamId::Bypass), "Обход"},
        {parameter_label(English, ParamId::Input), "Input"},      {parameter_label(German, ParamId::LowCut), "Hochpass"},
        {parameter_label(Korean, ParamId::LimiterRelease), "리미터 릴리스"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    // The ids run without gaps from 0 to kParamCount - 1, so a parameter added without a label
    // fails here even when no case above names it.
    for (int id = 0; id < kParamCount; ++id) EXPECT_FALSE(parameter_label(French, static_cast<ParamId>(id)).empty()) << id;
}

// Global is a section of parameters but not a stage, so it has no name to return. The twelve
// genres take the indexes 0 to 11, which makes 12 the first one outside the table.
TEST(StudioNames, NamesOutsideTheirTablesFailACheck) {
    EXPECT_CHECK_FAILURE(stage_name(English, ParamSection::Global), "global section");
    EXPECT_CHECK_FAILURE(genre_name(English, static_cast<Genre>(12)), "index");
}

// A scene without a preset index, so that its display name has to come from comparing its patch.
Scene unnamed(Patch patch) { return Scene{patch, std::nullopt}; }

TEST(PresetDisplayName, FactoryNameElseOriginalForTheFreshSceneElseCustom) {
    // The reference is scene A of the default program, which is not the same patch as
    // default_patch(): the latter is expected to read "Custom" below.
    const Patch original = default_program().scene(SceneSlot::A).patch;
    Patch limiter_on = original;
    set_patch_value(limiter_on, ParamId::LimiterEnabled, 1.0f);
    // -0.0f equals 0.0f in a float comparison, so this patch still counts as the original; a
    // comparison of bytes would tell them apart.
    Patch negative_zero = original;
    negative_zero.values[index_of(ParamId::Input)] = -0.0f;
    // NaN is unequal to everything, itself included, so a patch holding one cannot match the
    // original.
    Patch nan_input = original;
    nan_input.values[index_of(ParamId::Input)] = kNaN;
    // The comparison has no tolerance. A Bass of 1e-6 would be shown as 0.0 dB, yet it is enough
    // to make the sound "Custom".
    Patch nudged = original;
    nudged.values[index_of(ParamId::Bass)] = 1e-6f;
    struct Case {
        LanguageCode code;
        Scene scene;
        std::string_view name;
    };
    // A preset index wins over the patch: limiter_on with index 0 is still "Silk Radio", while the
    // same patch without an index is "Custom". Factory names stay as they are in German and
    // Japanese, but "Custom" is translated.
    const Case cases[] = {
        {English, Scene{original, 0}, "Silk Radio"},      {German, Scene{limiter_on, 0}, "Silk Radio"},
        {Japanese, Scene{original, 71}, factory_preset_name(71)},
        {English, unnamed(original), "Original"},          {German, unnamed(original), "Original"},
        {English, unnamed(negative_zero), "Original"},     {English, unnamed(limiter_on), "Custom"},
        {English, unnamed(default_patch()), "Custom"},     {Russian, unnamed(limiter_on), "Свой звук"},
        {English, unnamed(nan_input), "Custom"},           {English, unnamed(nudged), "Custom"},
    };
    for (const Case& c : cases) EXPECT_EQ(preset_display_name(c.code, c.scene), c.name) << c.name;
    // Index 71 is accepted above, so 72 is the first value past the last factory preset.
    EXPECT_CHECK_FAILURE(preset_display_name(English, (Scene{original, 72})), "factory preset");
}

}  // namespace
}  // namespace veltrane
