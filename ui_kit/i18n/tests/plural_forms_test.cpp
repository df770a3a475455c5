// Plural categories against ICU's CLDR rules, and the choice of a catalogue text's form by count.
#include "ui_kit/i18n/plural_forms.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>
#include <string>

namespace veltrane::ui_kit {
namespace {

// Gives the category ICU's keyword, so that the two can be compared as text. ICU also knows "zero"
// and "two"; they have no case here, so a language using either would fail the comparison, and "?"
// equals no keyword.
std::string category_name(PluralCategory category) {
    switch (category) {
        case PluralCategory::One: return "one";
        case PluralCategory::Few: return "few";
        case PluralCategory::Many: return "many";
        case PluralCategory::Other: return "other";
    }
    return "?";
}

// Each language's rule in the table, read through its stored tag, against ICU's rules for that tag: the
// category of every count and the number of forms (ICU's keywords).
TEST(PluralForms, CategoriesAgreeWithIcuForEveryLanguage) {
    // The run to 2,200 passes through all remainders by 10 and by 100, on which the Russian rule
    // depends. The large counts reach the rule for whole millions in languages such as French,
    // with 1,000,001 just off it and 3,000,000,000 beyond a signed 32-bit integer.
    std::vector<uint64_t> counts;
    for (uint64_t n = 0; n <= 2'200; ++n) counts.push_back(n);
    for (const uint64_t n : {1'000'000ull, 2'000'000ull, 1'000'001ull, 3'000'000'000ull}) counts.push_back(n);
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        const std::string tag(language_tag(code));
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
        const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
        // ICU calls do nothing once status holds a failure, so one check covers both the locale
        // and the rules before the rules are used.
        ASSERT_TRUE(U_SUCCESS(status)) << tag;
        const std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
        ASSERT_TRUE(U_SUCCESS(status) && keywords) << tag;
        EXPECT_EQ(plural_form_count(code), static_cast<size_t>(keywords->count(status))) << tag;
        for (const uint64_t n : counts) {
            // toUTF8String appends, so the string has to start empty for each count.
            std::string expected;
            rules->select(static_cast<double>(n)).toUTF8String(expected);
            ASSERT_EQ(category_name(plural_category(code, n)), expected) << tag << " " << n;
        }
    }
}

TEST(PluralForms, ATextPicksTheFormOfItsCount) {
    const std::string_view samples_ru = "{count} сэмпл|{count} сэмпла|{count} сэмплов|{count} сэмпла";
    const std::string_view samples_fr = "{count} échantillon|{count} d’échantillons|{count} échantillons";
    struct Case {
        LanguageCode code;
        uint64_t count;
        std::string_view forms;
        std::string expected;
    };
    // Forms stand in the order one, few, many, other, less the categories a language lacks. For
    // Russian, 64 ends in 4 and takes the second form, 11 is an exception to the ending 1 and
    // takes the third, and 21 takes the first. French counts 0 as one and has a form for whole
    // millions.
    const Case cases[] = {
        {language::Russian, 64, samples_ru, "64 сэмпла"},
        {language::Russian, 1024, samples_ru, "1024 сэмпла"},
        {language::Russian, 5, samples_ru, "5 сэмплов"},
        {language::Russian, 11, samples_ru, "11 сэмплов"},
        {language::Russian, 21, samples_ru, "21 сэмпл"},
        {language::French, 0, samples_fr, "0 échantillon"},
        {language::French, 128, samples_fr, "128 échantillons"},
        {language::French, 1'000'000, samples_fr, "1000000 d’échantillons"},
        {language::English, 1, "{count} sample|{count} samples", "1 sample"},
        {language::English, 64, "{count} sample|{count} samples", "64 samples"},
        {language::Japanese, 64, "{count} サンプル", "64 サンプル"},
        {language::German, 1, "{count} Zeichen", "1 Zeichen"},                    // one form serves every count
        {language::Russian, 5, "{count} сэмпл|{count} сэмплов", "5 сэмплов"},     // wrong count of forms: the last
        {language::None, 1, "{count} sample|{count} samples", "1 sample"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_count(c.code, c.count, c.forms), c.expected) << c.forms;
    // 3 is "few" in Russian, so the second form is chosen, which is the bare placeholder.
    EXPECT_EQ(format_count(language::Russian, 3, "Не больше {max} символа|{max}|{max}|{max}", "max"), "3")
        << "the placeholder is named by the caller";
    EXPECT_EQ(plural_form_count(language::Russian), 4u);
    EXPECT_EQ(plural_form_count(language::Korean), 1u);
}

}  // namespace
}  // namespace veltrane::ui_kit
