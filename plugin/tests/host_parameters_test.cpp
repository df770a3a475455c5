// The 40 host parameters as a host sees them through the built bundle: their descriptions, conversions,
// display texts, typed texts and the values the host writes.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

// The array decays to a pointer and the string is read up to the first zero unit, so the field
// must be terminated.
std::u16string parameter_field_text(const String128 field) { return std::u16string(field); }

// Narrows each UTF-16 unit to one `char`. That is exact for ASCII only; for texts with other
// characters, such as the typed U+2212 minus, the result serves just as a trace label.
std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class HostParametersTest : public LoadedPlugin {
protected:
    // The base set-up has to come first, because `create` works on the plug-in it loads.
    void SetUp() override {
        LoadedPlugin::SetUp();
        controller_ = create<IEditController>(kIEditControllerIid);
        ASSERT_TRUE(controller_);
    }

    // The buffer starts zeroed, so a refused call gives an empty string instead of stray memory.
    // The check is an `EXPECT` because gtest's fatal `ASSERT` cannot be used in a function that
    // returns a value.
    std::string display_text(ParamID id, double normalized) {
        String128 text{};
        EXPECT_EQ(controller_->getParamStringByValue(id, normalized, text), kResultOk);
        return ascii(parameter_field_text(text));
    }

    // The result code, and the normalized value when it is kResultOk.
    std::pair<tresult, double> typed(ParamID id, std::u16string text) {
        // -1 lies outside the normalized range, so a caller can tell that a refused text left the
        // output untouched.
        double value = -1.0;
        const tresult result = controller_->getParamValueByString(id, text.data(), &value);
        return {result, value};
    }

    // Used for expected values on curved ranges, so a typed text is compared with the plug-in's
    // own number conversion; `PlainConversions` checks that conversion against fixed numbers.
    double plain_to_normalized(ParamID id, double plain) { return controller_->plainParamToNormalized(id, plain); }

    Ref<IEditController> controller_;
};

// The published table, typed in apart from the plug-in's own.
struct InfoRow {
    // Doubles as the index passed to `getParameterInfo`, so the table also fixes that index and id
    // are the same number.
    ParamID id;
    const char* title;
    const char* units;
    // Rounded to six decimals, which sets the tolerance used in the comparison.
    double default_normalized;
    UnitID unit;
};

// The defaults are positions in the range, not plain values. Amount runs from 0 to 150 %, so
// 0.666667 is 100 %; Input runs from -24 to 24 dB, so 0.5 is 0 dB; Bass frequency starts at 40 Hz
// on a logarithmic scale, where 0.472010 is 95 Hz.
constexpr InfoRow kInfoRows[] = {
    {0, "Amount", "%", 0.666667, 0},
    {1, "Input", "dB", 0.5, 0},
    {2, "Low cut", "Hz", 0, 1},
    {3, "Bass frequency", "Hz", 0.472010, 1},
    {4, "Bass", "dB", 0.5, 1},
    {5, "Body frequency", "Hz", 0.423918, 1},
    {6, "Body", "dB", 0.5, 1},
    {7, "Presence frequency", "Hz", 0.535301, 1},
    {8, "Presence", "dB", 0.5, 1},
    {9, "Air", "dB", 0.5, 1},
    {10, "Bass control", "%", 0, 2},
    {11, "Low-mid control", "%", 0, 2},
    {12, "Harshness control", "%", 0, 2},
    {13, "Threshold", "dB", 0.625, 3},
    {14, "Ratio", ":1", 0.301030, 3},
    {15, "Attack", "ms", 0.776930, 3},
    {16, "Release", "ms", 0.536649, 3},
    {17, "Sidechain low cut", "Hz", 0.505527, 3},
    {18, "Compression mix", "%", 0, 3},
    {19, "Transients", "%", 0.5, 3},
    {20, "Drive", "dB", 0.25, 4},
    {21, "Asymmetry", "%", 0.2, 4},
    {22, "Saturation mix", "%", 0, 4},
    {23, "Width", "%", 0.5, 5},
    {24, "Mono bass", "Hz", 0, 5},
    {25, "Balance", "%", 0.5, 5},
    {26, "Side air", "dB", 0.5, 5},
    {27, "Gain", "dB", 0.4, 6},
    {28, "Ceiling", "dB", 0.916667, 6},
    {29, "Limiter release", "ms", 0.548455, 6},
    {30, "Hold", "ms", 0.03, 6},
    {31, "Stereo link", "%", 1, 6},
    {32, "Tone enabled", "", 1, 1},
    {33, "Contour enabled", "", 1, 2},
    {34, "Dynamics enabled", "", 1, 3},
    {35, "Colour enabled", "", 1, 4},
    {36, "Stereo enabled", "", 1, 5},
    {37, "Limiter enabled", "", 0, 6},
    {38, "Bypass", "", 0, 0},
    {39, "A/B blend", "%", 0, 0},
};

TEST_F(HostParametersTest, InfoMatchesThePublishedTable) {
    ASSERT_EQ(std::size(kInfoRows), 40u);
    for (const InfoRow& row : kInfoRows) {
        SCOPED_TRACE(row.title);
        ParameterInfo info{};
        ASSERT_EQ(controller_->getParameterInfo(static_cast<int32>(row.id), &info), kResultOk);
        EXPECT_EQ(info.id, row.id);
        EXPECT_EQ(ascii(parameter_field_text(info.title)), row.title);
        EXPECT_EQ(ascii(parameter_field_text(info.shortTitle)), row.title);
        EXPECT_EQ(ascii(parameter_field_text(info.units)), row.units);
        // The blend, id 39, comes after the switches but is continuous, so the range ends at 38.
        const bool is_switch = row.id >= 32 && row.id <= 38;
        EXPECT_EQ(info.stepCount, is_switch ? 1 : 0);
        // In VST3 bit 0 marks a parameter as automatable and bit 16 marks the bypass, so id 38
        // carries both.
        EXPECT_EQ(info.flags, row.id == 38 ? 0x10001 : 0x1);
        EXPECT_EQ(info.unitId, row.unit);
        // Half a unit in the table's sixth decimal: the most that rounding can have moved a
        // default.
        EXPECT_NEAR(info.defaultNormalizedValue, row.default_normalized, 5e-7);
    }
}

TEST_F(HostParametersTest, InfoRefusesBadIndicesAndNull) {
    ParameterInfo info{};
    EXPECT_EQ(controller_->getParameterInfo(40, &info), kInvalidArgument);
    // The index is a signed `int32`, so the lower bound needs its own check.
    EXPECT_EQ(controller_->getParameterInfo(-1, &info), kInvalidArgument);
    EXPECT_EQ(controller_->getParameterInfo(0, nullptr), kInvalidArgument);
}

// Runs `body` in the C locale, then with a German LC_NUMERIC (decimal comma) in the same process.
template <typename Body>
void in_both_locales(Body body) {
    // The locale belongs to the whole process, so the loaded plug-in sees the change too. A failed
    // `ASSERT` here leaves this helper only, not the test that called it.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    {
        SCOPED_TRACE("C locale");
        body();
    }
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; tools/dev.sh test generates it";
    {
        SCOPED_TRACE("de_DE.UTF-8");
        body();
    }
    // Later tests in the same process would otherwise inherit the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
}

// The rows pin the edges of the format: 2.0 is clamped to the top of the range and shows 24 dB, a
// switch turns on at exactly 0.5, and 2800 Hz is shown in kHz with three decimals while 95 Hz
// keeps two.
TEST_F(HostParametersTest, DisplayTexts) {
    const struct {
        ParamID id;
        double normalized;
        const char* text;
    } cases[] = {
        {3, 0.0, "40.00 Hz"},       {7, 1.0, "7.500 kHz"},    {14, 0.0, "1.00:1"},
        {0, 0.5, "75.0%"},          {13, 0.5, "-24.00 dB"},   {15, 0.776930, "25.00 ms"},
        {32, 0.49, "Off"},          {32, 0.5, "On"},          {7, 0.535301, "2.800 kHz"},
        {3, 0.472010, "95.00 Hz"},  {25, 0.0, "-100.0%"},     {19, 1.0, "100.0%"},
        {1, 2.0, "24.00 dB"},       {39, 0.25, "25.0%"},      {38, 1.0, "On"},
    };
    in_both_locales([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // The expected texts use a decimal point in both passes, so formatting must not follow
            // `LC_NUMERIC`.
            EXPECT_EQ(display_text(c.id, c.normalized), c.text);
        }
    });
}

TEST_F(HostParametersTest, DisplayTextRefusals) {
    String128 text{};
    // NaN is refused, unlike a finite value beyond the range, which is clamped.
    EXPECT_EQ(controller_->getParamStringByValue(0, std::nan(""), text), kInvalidArgument);
    EXPECT_EQ(controller_->getParamStringByValue(40, 0.5, text), kInvalidArgument);
    EXPECT_EQ(controller_->getParamStringByValue(0, 0.5, nullptr), kInvalidArgument);
}

// Either decimal mark, any letter case, outer spaces and a whole unit are accepted, but a bare "k"
// is not. "-6 dB" gives (-6 + 24) / 48 = 0.375. "500%" is clamped to 1.0, while "1e39", too large
// for a `float`, is refused; "1e-50", too small for one, counts as 0 dB.
TEST_F(HostParametersTest, TypedTexts) {
    const double khz_2500 = plain_to_normalized(7, 2500.0);
    const struct {
        ParamID id;
        // The row with a lone surrogate before the 5 splits its literal there, because a hex
        // escape would take the 5 as one more digit.
        std::u16string text;
        tresult result;
        double normalized;  // when kResultOk
    } cases[] = {
        {7, u"2,5 KHZ", kResultOk, khz_2500},
        {7, u"  2500 hz ", kResultOk, khz_2500},
        {7, u"2.5k", kResultFalse, 0},
        {1, u"\u22126 dB", kResultOk, 0.375},
        {1, u"+6 dB", kResultOk, 0.625},
        {1, u"++6", kResultFalse, 0},
        {1, u"+-6", kResultFalse, 0},
        {1, u"1e-50", kResultOk, 0.5},
        {1, u"-6\u00a0dB", kResultOk, 0.375},
        {0, u"500%", kResultOk, 1.0},
        {0, u"75", kResultOk, 0.5},
        {0, u"abc", kResultFalse, 0},
        {0, u"inf", kResultFalse, 0},
        {0, u"nan", kResultFalse, 0},
        {0, u"1e39", kResultFalse, 0},
        {0, u"", kResultFalse, 0},
        {0, u"  ", kResultFalse, 0},
        {0, u"%", kResultFalse, 0},
        {0, u"7 5", kResultFalse, 0},
        {14, u"4:1", kResultOk, plain_to_normalized(14, 4.0)},
        {15, u"25 MS", kResultOk, plain_to_normalized(15, 25.0)},
        {38, u"ON", kResultOk, 1.0},
        {38, u" off ", kResultOk, 0.0},
        {38, u"1", kResultOk, 1.0},
        {38, u"true", kResultFalse, 0},
        {39, u"50", kResultOk, 0.5},
        {0, u"7\xD800" u"5", kResultFalse, 0},
        {0, u"75\xDC00", kResultFalse, 0},
    };
    in_both_locales([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(ascii(c.text));
            const auto [result, normalized] = typed(c.id, c.text);
            EXPECT_EQ(result, c.result);
            if (c.result == kResultOk) {
                EXPECT_NEAR(normalized, c.normalized, 1e-6);
            } else {
                EXPECT_EQ(normalized, -1.0) << "a refused text writes nothing";
            }
        }
    });
}

TEST_F(HostParametersTest, TypedTextLimitsAndNulls) {
    // A `String128` holds 128 units with its terminator, so 128 digits leave no terminator within
    // the limit and the text is refused.
    std::u16string unterminated(128, u'1');
    double value = -1.0;
    EXPECT_EQ(controller_->getParamValueByString(0, unterminated.data(), &value), kResultFalse);
    // The longest text that still fits, with its terminator as the 128th unit. The spaces on both
    // sides of the 5 must be trimmed, which leaves 5 of 150 %.
    std::u16string longest(127, u' ');
    longest[60] = u'5';
    EXPECT_EQ(controller_->getParamValueByString(0, longest.data(), &value), kResultOk);
    EXPECT_NEAR(value, 5.0 / 150.0, 1e-6);

    std::u16string text = u"5";
    EXPECT_EQ(controller_->getParamValueByString(0, nullptr, &value), kInvalidArgument);
    EXPECT_EQ(controller_->getParamValueByString(0, text.data(), nullptr), kInvalidArgument);
    EXPECT_EQ(controller_->getParamValueByString(40, text.data(), &value), kInvalidArgument);
}

TEST_F(HostParametersTest, SetThenGetRoundTripsEveryId) {
    for (ParamID id = 0; id < 40; ++id) {
        SCOPED_TRACE(id);
        const bool is_switch = id >= 32 && id <= 38;
        // A switch is flipped from its current state because it cannot hold 0.3. The blend comes
        // last in the loop, so it is still at 0 while the other ids are written.
        const double value = is_switch ? 1.0 - controller_->getParamNormalized(id) : 0.3;
        ASSERT_EQ(controller_->setParamNormalized(id, value), kResultOk);
        EXPECT_NEAR(controller_->getParamNormalized(id), value, 1e-6);
    }
}

// Writing an end of the blend selects that scene, and writing a value in between keeps the
// selection. Editing a parameter half-way then moves the blend to the selected scene's end: 1
// after coming from B, 0 after coming from A.
TEST_F(HostParametersTest, BlendMovesTheMorphAndSelection) {
    // Scene B of a new instance is factory preset 0, so the blend moves values between the scenes.
    ASSERT_EQ(controller_->setParamNormalized(39, 1.0), kResultOk);
    EXPECT_EQ(controller_->getParamNormalized(39), 1.0);
    ASSERT_EQ(controller_->setParamNormalized(39, 0.5), kResultOk);
    EXPECT_EQ(controller_->getParamNormalized(39), 0.5);
    // The selection stayed at B: an edit now bakes the blend into B and moves the morph to 1.
    ASSERT_EQ(controller_->setParamNormalized(4, 0.9), kResultOk);
    EXPECT_EQ(controller_->getParamNormalized(39), 1.0);
    EXPECT_NEAR(controller_->getParamNormalized(4), 0.9, 1e-6);

    // Selects scene A, so the same half-way edit now has to end at 0 instead of 1.
    ASSERT_EQ(controller_->setParamNormalized(39, 0.0), kResultOk);
    ASSERT_EQ(controller_->setParamNormalized(39, 0.5), kResultOk);
    ASSERT_EQ(controller_->setParamNormalized(4, 0.1), kResultOk);
    EXPECT_EQ(controller_->getParamNormalized(39), 0.0) << "scene A was selected at morph 0";
}

TEST_F(HostParametersTest, SetRefusesNanAndInvalidIds) {
    EXPECT_EQ(controller_->setParamNormalized(0, std::nan("")), kInvalidArgument);
    EXPECT_EQ(controller_->setParamNormalized(40, 0.5), kInvalidArgument);
    // The getter has no result code, so an unknown id reads as 0.0, which is also a valid value.
    EXPECT_EQ(controller_->getParamNormalized(40), 0.0);
    EXPECT_EQ(controller_->setParamNormalized(0, 1e300), kResultOk) << "an out-of-range value is clamped";
    EXPECT_EQ(controller_->getParamNormalized(0), 1.0);
}

TEST_F(HostParametersTest, PlainConversions) {
    EXPECT_FLOAT_EQ(controller_->normalizedParamToPlain(2, 0.5), 50.0);
    // The scale is logarithmic from 40 to 250 Hz, so the midpoint is the geometric mean: the
    // square root of 40 × 250 is 100.
    EXPECT_FLOAT_EQ(controller_->normalizedParamToPlain(3, 0.5), 100.0);
    EXPECT_FLOAT_EQ(controller_->normalizedParamToPlain(39, 0.25), 25.0);
    EXPECT_FLOAT_EQ(controller_->normalizedParamToPlain(32, 0.5), 1.0);
    EXPECT_EQ(controller_->normalizedParamToPlain(45, 0.5), 0.0);
    EXPECT_FLOAT_EQ(controller_->plainParamToNormalized(3, 100.0), 0.5);
    // -48 dB lies below the range's -24 dB, so it is clamped to 0.
    EXPECT_FLOAT_EQ(controller_->plainParamToNormalized(1, -48.0), 0.0);
    EXPECT_EQ(controller_->plainParamToNormalized(40, 1.0), 0.0);
}

}  // namespace
}  // namespace veltrane::plugin::test_host
