/*
 * Keeps a context's language in two memory entries: a persisted tag, which is the user's pick, and
 * an unpersisted code, which the texts are shown in. Start-up reads the tag, falls back to the
 * preferred languages and then to English, and writes the code alone. A later pick writes both, so
 * the two agree from then on.
 */
#include "ui_kit/i18n/language_choice.h"

#include <algorithm>

#include "base/check.h"
#include "platform/locale/preferred_languages.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::WidgetId;

// Saved selections are found by this text, so changing it would lose them.
WidgetId selection_id() { return WidgetId::from_text("lumbra.language.selection"); }
WidgetId active_id() { return WidgetId::from_text("lumbra.language.active"); }

}  // namespace

std::vector<std::string> system_preferred_languages() { return preferred_ui_languages(); }

LanguageCode active_language(toolkit::Context& ctx) {
    const LanguageCode* code = ctx.memory().find<LanguageCode>(active_id());
    return code ? *code : language::None;
}

void resolve_ui_language(toolkit::Context& ctx, const PreferredLanguagesSource& preferred) {
    LanguageCode code = language::None;
    if (const auto stored = read_language_selection(ctx)) code = parse_language_tag(*stored);
    // Reached for an absent tag and for a stored one that parses to none, such as "xx".
    if (code == language::None) code = first_supported_os_language(SUPPORTED_LANGUAGES, preferred);
    set_active_language(ctx, language_or_english(code));
}

void set_ui_language(toolkit::Context& ctx, LanguageCode code) {
    store_language_selection(ctx, code);
    ctx.request_repaint();
}

void store_language_selection(toolkit::Context& ctx, LanguageCode code) {
    VELTRANE_CHECK(code < language::None);
    ctx.memory().write_persisted(selection_id(), std::string(language_tag(code)));
    set_active_language(ctx, code);
}

std::optional<std::string> read_language_selection(toolkit::Context& ctx) {
    return ctx.memory().read_persisted<std::string>(selection_id());
}

void set_active_language(toolkit::Context& ctx, LanguageCode code) { ctx.memory().write(active_id(), code); }

LanguageCode first_supported_os_language(std::span<const LanguageCode> codes, const PreferredLanguagesSource& preferred) {
    for (const std::string& name : preferred()) {
        const LanguageCode code = parse_language_tag(name);
        // The user's order wins over the order of `codes`: "xx", "de_DE.UTF-8", "en" gives German.
        if (code != language::None && std::ranges::find(codes, code) != codes.end()) return code;
    }
    return language::None;
}

}  // namespace veltrane::ui_kit
