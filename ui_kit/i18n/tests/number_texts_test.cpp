/*
 * Two tables of cases pin down how numbers are shown per language: one changes the decimal point
 * of a text, the other puts a percent sign after an integer. Each row goes through the function
 * under test and is compared with the exact text expected. The languages fall into different
 * groups in the two tests: Portuguese takes a decimal comma but no space before the percent sign,
 * so one grouping cannot serve for both.
 */
#include "ui_kit/i18n/number_texts.h"

#include <gtest/gtest.h>

namespace veltrane::ui_kit {
namespace {

using namespace language;

TEST(DecimalSeparator, CommaLanguagesChangeOnlyThePointOfAPlainNumber) {
    struct Case {
        std::string_view text;
        std::string_view german;
    };
    const Case cases[] = {
        {"12.5", "12,5"},
        {"-0.75", "-0,75"},
        {"+0.75", "+0,75"},
        {"\u22123.0", "\u22123,0"},
        {"1.5e3", "1,5e3"},
        {"1.5E-3", "1,5E-3"},
        {".5", ",5"},
        {"12.5 dB", "12.5 dB"},
        {"1.234.5", "1.234.5"},
        {"100", "100"},
        {"1,5", "1,5"},
        {"", ""},
        {"+-1.5", "+-1.5"},
        {"--1.5", "--1.5"},
        {"\u2212\u22121.5", "\u2212\u22121.5"},
        {" 1.5", " 1.5"},
        {"v1.5", "v1.5"},
        {"1.5e999", "1.5e999"},  // not a finite number
        {"inf.", "inf."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localise_decimal_separator(German, std::string(c.text)), c.german) << c.text;
        for (const LanguageCode code : {French, Spanish, Portuguese, Russian}) {
            EXPECT_EQ(localise_decimal_separator(code, std::string(c.text)), c.german) << c.text << " in " << int(code);
        }
        for (const LanguageCode code : {English, SimplifiedChinese, TraditionalChinese, Japanese, Korean, None}) {
            EXPECT_EQ(localise_decimal_separator(code, std::string(c.text)), c.text) << c.text << " in " << int(code);
        }
    }
}

TEST(PercentText, DigitsThenThePercentSignWithTheLanguagesSpacing) {
    struct Case {
        LanguageCode code;
        uint64_t value;
        std::string_view text;
    };
    const Case cases[] = {
        {English, 42, "42%"},
        {Portuguese, 42, "42%"},
        {SimplifiedChinese, 42, "42%"},
        {TraditionalChinese, 42, "42%"},
        {Japanese, 42, "42%"},
        {Korean, 42, "42%"},
        {German, 42, "42\u00A0%"},
        {French, 42, "42\u00A0%"},
        {Spanish, 42, "42\u00A0%"},
        {Russian, 42, "42\u00A0%"},
        {None, 42, "42%"},
        {English, 0, "0%"},
        {German, 1234567, "1234567\u00A0%"},  // no grouping
        {English, UINT64_MAX, "18446744073709551615%"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_integer_localized(c.code, c.value), c.text) << int(c.code);
}

}  // namespace
}  // namespace veltrane::ui_kit
