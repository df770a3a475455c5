#include "ui_kit/i18n/language_code.h"

#include <gtest/gtest.h>

namespace veltrane::ui_kit {
namespace {

using namespace language;

TEST(LanguageTag, ParsesTagsAndLocaleNames) {
    struct Case {
        std::string_view text;
        LanguageCode code;
    };
    const Case cases[] = {
        // System locale names and plain tags.
        {"de_DE.UTF-8", German},
        {"  pt_BR  ", Portuguese},
        {"\xE3\x80\x80pt_BR\xC2\xA0", Portuguese},  // ideographic and no-break spaces are white space too
        {"de_DE@euro", German},
        {"fr_FR.UTF-8@euro", French},
        {"ja_JP .UTF-8", Japanese},  // trimmed again after the code set is dropped
        {"C", English},
        {"c", English},
        {"POSIX", English},
        {"posix", English},
        {"Posix", English},
        {"C.UTF-8", English},
        {"en-US", English},
        {"en_GB", English},
        {"en-GB", English},
        {"EN", English},
        {"ko-KR", Korean},
        {"es-419", Spanish},
        {"ru", Russian},
        {"pt-BR", Portuguese},
        {"fi-FI", None},
        {"sv-SE", None},
        // Chinese: the script decides, then the region.
        {"zh", SimplifiedChinese},
        {"zh-CN", SimplifiedChinese},
        {"zh_SG", SimplifiedChinese},
        {"zh_TW", TraditionalChinese},
        {"zh-TW", TraditionalChinese},
        {"zh-HK", TraditionalChinese},
        {"zh-MO", TraditionalChinese},
        {"zh-Hant", TraditionalChinese},
        {"zh-Hans", SimplifiedChinese},
        {"zh-Hans-HK", SimplifiedChinese},
        {"zh-Hans-TW", SimplifiedChinese},
        {"zh-Hant-CN", TraditionalChinese},
        {"zh-Latn", None},
        {"zh-cmn-Hans-CN", SimplifiedChinese},
        {"zh-yue-HK", TraditionalChinese},
        {"zh-158", SimplifiedChinese},
        {"zh-Ha1t", SimplifiedChinese},  // four characters with a digit are no script
        {"zh-cmn-yue-wuu-TW", TraditionalChinese},
        {"zh-cmn-yue-wuu-gan-TW", SimplifiedChinese},  // only three extended-language subtags are passed over
        // Malformed or unsupported.
        {"eng", None},
        {"english", None},
        {"", None},
        {"   ", None},
        {"-", None},
        {"de--DE", None},
        {"de-", None},
        {"-de", None},
        {"de-DEUTSCHLA", None},  // a nine-character subtag
        {"de-DEUTSCHL", German},  // eight are allowed
        {"de-D E", None},
        {"d\xC3\xA9", None},
        {"Deutsch", None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_language_tag(c.text), c.code) << ::testing::PrintToString(std::string(c.text));
    }
}

TEST(LanguageTag, EveryStoredTagReadsBackToItsCode) {
    // Settings saved by earlier versions hold these tags, and the host's language records these codes.
    const std::string_view stored[] = {"en", "zh-CN", "zh-Hant", "ja", "ko", "de", "fr", "es", "pt", "ru"};
    for (size_t code = 0; code < std::size(stored); ++code) {
        EXPECT_EQ(language_tag(static_cast<LanguageCode>(code)), stored[code]);
    }
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        EXPECT_EQ(parse_language_tag(language_tag(code)), code) << language_tag(code);
    }
    EXPECT_EQ(None, SUPPORTED_LANGUAGES.size());
}

TEST(LanguageTag, NoneAndUnknownCodesReadAsEnglish) {
    EXPECT_EQ(language_or_english(None), English);
    EXPECT_EQ(language_or_english(200), English);
    EXPECT_EQ(language_or_english(Russian), Russian);
}

}  // namespace
}  // namespace veltrane::ui_kit
