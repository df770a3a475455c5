/*
 * Checks how the program settles on a language for its interface and remembers a choice across
 * restarts. Resolving takes the stored tag if it names a supported language, then the first
 * supported one of the system's preferred languages, then English, and makes the result the active
 * code. Two memory slots are shared throughout: the selection, a tag saved to the memory file, and
 * the active code, which lasts for one run. Each Harness is one run, so the tests about restarts
 * end one Harness before they start the next and read back what it saved.
 */
#include "ui_kit/i18n/language_choice.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/locale/preferred_languages.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/testing/harness.h"
#include "toolkit/tests/temporary_data_home.h"

namespace veltrane::ui_kit {
namespace {

using namespace language;
using toolkit::Context;
using toolkit::WidgetId;
using toolkit::testing::Harness;

// The tests write to these slots directly to plant values of their own, such as an unsupported tag
// or a value of the wrong type. The texts have to match the ids the tested code uses.
const WidgetId kSelection = WidgetId::from_text("lumbra.language.selection");
const WidgetId kActive = WidgetId::from_text("lumbra.language.active");

PreferredLanguagesSource preferring(std::vector<std::string> names) {
    return [names = std::move(names)] { return names; };
}

// The preferred languages as the platform layer reads them from this environment.
PreferredLanguagesSource environment(std::map<std::string, std::string, std::less<>> variables) {
    return [variables = std::move(variables)] {
        // The variables come from the map, so the process's real environment plays no part in this
        // lookup. A name not in the map gives nullopt, which differs from a variable set to an
        // empty text.
        return preferred_ui_languages([&](std::string_view name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            if (it == variables.end()) return std::nullopt;
            return it->second;
        });
    };
}

// A run of the program: a context over the memory file of a temporary $XDG_DATA_HOME, which saves on exit.
class LanguageChoice : public ::testing::Test {
protected:
    Harness start() { return Harness({.memory_file = path_}); }
    LanguageCode resolved(Harness& run, const PreferredLanguagesSource& preferred) {
        resolve_ui_language(run.context(), preferred);
        return active_language(run.context());
    }

    // Has to stay declared before path_: members are initialised in this order, and the default
    // path depends on the $XDG_DATA_HOME that home_ provides.
    toolkit::TemporaryDataHome home_;
    std::string path_ = toolkit::default_memory_file_path().value();
};

TEST_F(LanguageChoice, EnvironmentDecidesWhenNothingIsStored) {
    struct Case {
        const char* what;
        PreferredLanguagesSource preferred;
        LanguageCode expected;
    };
    // With "fi:de", fi is not supported and de wins over the French in LANG. The literal after
    // \xFF is split because d and e are hex digits and would be read into the escape; that entry
    // is dropped whole, so ja is next.
    const Case cases[] = {
        {"first supported of several", preferring({"fi-FI", "sv-SE", "de-DE"}), German},
        {"only unsupported", preferring({"fi-FI"}), English},
        {"none at all", preferring({}), English},
        {"LANGUAGE before LANG", environment({{"LANGUAGE", "fi:de"}, {"LANG", "fr_FR.UTF-8"}}), German},
        {"empty LANGUAGE entries", environment({{"LANGUAGE", "::pt_BR:"}}), Portuguese},
        {"English listed first", environment({{"LANGUAGE", "en_GB:de"}}), English},
        {"LC_ALL C over LANG", environment({{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}), English},
        {"nothing set", environment({}), English},
        {"entry not UTF-8", environment({{"LANGUAGE", "\xFF" "de:ja"}, {"LANG", "fr_FR"}}), Japanese},
        {"Chinese script", environment({{"LANG", "zh_TW.UTF-8"}}), TraditionalChinese},
    };
    for (const Case& c : cases) {
        Harness run = start();
        EXPECT_EQ(resolved(run, c.preferred), c.expected) << c.what;
        // All cases share one memory file, so a stored selection would also decide the cases after
        // it.
        EXPECT_EQ(read_language_selection(run.context()), std::nullopt) << c.what << ": resolving stores nothing";
    }
}

TEST_F(LanguageChoice, FirstSupportedLanguageKeepsToTheGivenCodes) {
    const LanguageCode only_french[] = {French};
    EXPECT_EQ(first_supported_os_language(only_french, preferring({"de-DE", "fr-CA"})), French);
    // Without a match the function gives None; falling back to English is left to resolving. The
    // "C" below gives English as a match of its own, because that locale name reads as English.
    EXPECT_EQ(first_supported_os_language(only_french, preferring({"de-DE"})), None);
    EXPECT_EQ(first_supported_os_language(SUPPORTED_LANGUAGES, preferring({"xx", "C"})), English);
}

TEST_F(LanguageChoice, ChoiceIsPersistedAndWinsOverTheEnvironmentAfterARestart) {
    {
        Harness run = start();
        resolve_ui_language(run.context(), preferring({"de"}));
        run.run([](Context& ctx) { set_ui_language(ctx, Japanese); });
    }
    Harness next = start();
    EXPECT_EQ(read_language_selection(next.context()), "ja");
    EXPECT_EQ(resolved(next, environment({{"LANGUAGE", "de"}})), Japanese);
}

TEST_F(LanguageChoice, StoredChoiceWinsWithoutAskingTheSystem) {
    {
        Harness run = start();
        run.memory().write_persisted(kSelection, std::string("ja"));
    }
    Harness next = start();
    bool asked = false;
    resolve_ui_language(next.context(), [&] {
        asked = true;
        return std::vector<std::string>{"de-DE", "fr-FR"};
    });
    EXPECT_EQ(active_language(next.context()), Japanese);
    EXPECT_FALSE(asked);
}

TEST_F(LanguageChoice, UnsupportedStoredTagFallsBackAndStaysStored) {
    {
        Harness run = start();
        run.memory().write_persisted(kSelection, std::string("fi-FI"));
    }
    {
        Harness next = start();
        EXPECT_EQ(resolved(next, preferring({"de-DE"})), German);
        EXPECT_EQ(read_language_selection(next.context()), "fi-FI");
    }
    // The second run resolved to German and saved on exit, so a third is needed to see that the
    // save kept the tag.
    Harness third = start();
    EXPECT_EQ(read_language_selection(third.context()), "fi-FI") << "the saved text is written back unchanged";
}

TEST_F(LanguageChoice, StoredValueOfAnotherTypeReadsAsNone) {
    {
        Harness run = start();
        run.memory().write_persisted(kSelection, true);
    }
    Harness next = start();
    EXPECT_EQ(read_language_selection(next.context()), std::nullopt);
    EXPECT_EQ(resolved(next, preferring({"ko-KR"})), Korean);
}

TEST_F(LanguageChoice, SetUiLanguageTakesEffectInTheSameFrameAndAsksForARepaint) {
    Harness run = start();
    resolve_ui_language(run.context(), preferring({"de"}));
    LanguageCode seen = None;
    const auto frame = run.run([&](Context& ctx) {
        set_ui_language(ctx, French);
        seen = active_language(ctx);
    });
    EXPECT_EQ(seen, French);
    EXPECT_EQ(frame.repaint_delay, toolkit::RepaintDelay::zero());
    EXPECT_EQ(read_language_selection(run.context()), "fr");
}

TEST_F(LanguageChoice, ActiveLanguageIsNoneUntilResolvedOrWhenForeign) {
    Harness run = start();
    EXPECT_EQ(active_language(run.context()), None);
    // 5 is also German's code, so a read that ignored the type would give German instead of None.
    run.memory().write<int>(kActive, 5);
    EXPECT_EQ(active_language(run.context()), None) << "a value of another type";
    set_active_language(run.context(), Korean);
    EXPECT_EQ(active_language(run.context()), Korean);
    set_active_language(run.context(), Spanish);
    EXPECT_EQ(active_language(run.context()), Spanish) << "replaces the earlier value";
    EXPECT_EQ(read_language_selection(run.context()), std::nullopt) << "the active code is never persisted";
}

TEST_F(LanguageChoice, StoringWritesTheTagOfEveryCode) {
    Harness run = start();
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        store_language_selection(run.context(), code);
        EXPECT_EQ(read_language_selection(run.context()), language_tag(code));
        // Storing also makes the code active, with no separate call.
        EXPECT_EQ(active_language(run.context()), code);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
