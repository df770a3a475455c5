/*
 * Collects language names by passing each LANGUAGE entry, then one locale variable, through the
 * same filter. The lookup is a parameter, so the variables need not come from the process.
 */
#include "platform/locale/preferred_languages.h"

#include <cstdlib>

#include "base/unicode_text.h"

namespace veltrane {

std::optional<std::string> process_environment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::vector<std::string> preferred_ui_languages(const EnvironmentLookup& lookup) {
    std::vector<std::string> names;
    const auto add = [&](std::string_view name) {
        if (!name.empty() && is_valid_utf8(name)) names.emplace_back(name);
    };
    if (const auto list = lookup("LANGUAGE")) {
        std::string_view rest = *list;
        for (;;) {
            const auto colon = rest.find(':');
            // `de::fr` gives de, an empty entry that `add` drops, and fr.
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // The locale's own language: the variable that wins in POSIX order, when it says anything.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = lookup(variable);
        if (value && !value->empty()) {
            // A value that `add` rejects still ends the search.
            add(*value);
            break;
        }
    }
    return names;
}

}  // namespace veltrane
