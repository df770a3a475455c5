/*
 * Runs preferred_ui_languages on made-up environments and compares the ordered list it gives: the
 * entries of LANGUAGE, then one locale from LC_ALL, LC_MESSAGES or LANG. The variables come
 * through a lookup function, so the table cases leave the real environment alone; only the last
 * test reads it.
 */
#include "platform/locale/preferred_languages.h"

#include <gtest/gtest.h>

#include <map>

namespace veltrane {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

std::vector<std::string> languages_of(const Environment& environment) {
    return preferred_ui_languages([&](std::string_view name) -> std::optional<std::string> {
        // The map's transparent comparison lets find take the string_view without building a
        // string.
        const auto it = environment.find(name);
        if (it == environment.end()) return std::nullopt;
        return it->second;
    });
}

TEST(PreferredLanguages, LanguageListFirstThenTheLocaleThatWins) {
    struct Case {
        const char* what;
        Environment environment;
        std::vector<std::string> expected;
    };
    // In the last row LANGUAGE splits at the colon into an invalid entry and "ko", and LANG is
    // invalid as well, so "ko" alone is left.
    const Case cases[] = {
        {"nothing set", {}, {}},
        {"LANGUAGE entries, then LANG", {{"LANGUAGE", "fi:de"}, {"LANG", "fr_FR.UTF-8"}}, {"fi", "de", "fr_FR.UTF-8"}},
        {"empty entries are skipped", {{"LANGUAGE", "::pt_BR:"}}, {"pt_BR"}},
        {"LC_ALL over LC_MESSAGES over LANG", {{"LC_ALL", "C"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE.UTF-8"}}, {"C"}},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE.UTF-8"}}, {"ja_JP"}},
        {"an empty LC_ALL says nothing", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, {"ru_RU.UTF-8"}},
        {"an empty LANGUAGE adds nothing", {{"LANGUAGE", ""}, {"LANG", "es_ES"}}, {"es_ES"}},
        {"names are passed on as written", {{"LANGUAGE", " zh_TW :en"}}, {" zh_TW ", "en"}},
        {"an entry that is not UTF-8 is skipped", {{"LANGUAGE", "\xFF\xFE:ko"}, {"LANG", "de_DE.\xC0\xAF"}}, {"ko"}},
    };
    for (const Case& c : cases) EXPECT_EQ(languages_of(c.environment), c.expected) << c.what;
}

TEST(PreferredLanguages, ProcessEnvironmentReadsRealVariables) {
    ::setenv("VELTRANE_TEST_PREFERRED", "de", 1);
    EXPECT_EQ(process_environment("VELTRANE_TEST_PREFERRED"), "de");
    ::unsetenv("VELTRANE_TEST_PREFERRED");
    // An unset variable gives no value, which differs from one set to the empty string.
    EXPECT_EQ(process_environment("VELTRANE_TEST_PREFERRED"), std::nullopt);
}

}  // namespace
}  // namespace veltrane
