/*
 * Filters the shortcuts, measures their keys and keeps the sheet's query and category between
 * frames. Each row's keys are rewritten first, and the rewritten text serves both the search and
 * the result. Titles and labels in the result still point at the caller's text, while the keys are
 * owned strings. Reading, storing and clearing the state use the same two memory keys, so they
 * must agree on salts and types.
 */
#include "ui_kit/dialogs/shortcuts/shortcuts_model.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui_kit/dialogs/shortcut_keys.h"
#include "ui_kit/i18n/search_text.h"
#include "ui_kit/text_painting.h"

namespace veltrane::ui_kit {
namespace {

constexpr std::string_view kShortcutQuerySalt = "dk-sc-query";
constexpr std::string_view kCategorySalt = "dk-sc-cat";
// The stored selection: an index, or this for none.
constexpr uint64_t kNoCategory = UINT64_MAX;

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or it would match at every step and the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string normalize_shortcut_label(std::string_view keys) {
    // The passes run in this order because the pairs have to go before the single names. "Ctrl /
    // Cmd+K" becomes "Ctrl+K"; with "Cmd" first it would become "Ctrl / Ctrl+K", the same shortcut
    // twice.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPasses = {{
        {"Ctrl / Cmd", "Ctrl"}, {"Ctrl/Cmd", "Ctrl"}, {"Cmd+", "Ctrl+"}, {"Cmd", "Ctrl"},
        {"Option+", "Alt+"}, {"Option", "Alt"},
    }};
    std::string text(keys);
    for (const auto& [from, to] : kPasses) text = replace_all(std::move(text), from, to);
    return text;
}

FilteredShortcuts filter_shortcuts(std::span<const ShortcutCategory> categories, std::string_view query,
                                   std::optional<size_t> selected) {
    const std::string q = prepare_search_query(query);
    FilteredShortcuts filtered;
    for (size_t c = 0; c < categories.size(); ++c) {
        if (selected && *selected != c) continue;
        const ShortcutCategory& category = categories[c];
        // A hit in the title keeps all of the category's rows, whatever their own texts say.
        const bool category_hit = contains_query(category.title, q);
        FilteredCategory kept{{}, category.title, c, category.icon};
        for (const ShortcutRow& row : category.rows) {
            // Matching both forms lets a search for "ctrl" find a row written as "Cmd+Z", and
            // "cmd" find it as well.
            std::string normalized = normalize_shortcut_label(row.keys);
            if (category_hit || contains_query(row.label, q) || contains_query(row.keys, q) ||
                contains_query(normalized, q)) {
                kept.rows.push_back({std::move(normalized), row.label});
            }
        }
        if (!kept.rows.empty()) filtered.categories.push_back(std::move(kept));
    }
    return filtered;
}

float measure_shortcut_keys(toolkit::Ui& region, std::string_view keys) {
    const toolkit::Painter painter = region.painter();
    // The separators are labels: they take the style's body family.
    const toolkit::FontFamily body = region.style().text_font(toolkit::TextStyle::Body).family;
    const float slash = measure_text(painter, "/", toolkit::FontId{11.0f, body});
    const float plus = measure_text(painter, "+", toolkit::FontId{10.5f, body});
    const toolkit::FontId cap_font{11.0f, toolkit::monospace_family()};
    // Follows the loops, fonts and sizes of show_shortcut_keys and has to change with them. With
    // names 28 and 7 points wide and a plus of 6, two caps take 44 + (6 + 8) + 26 = 84.
    float total = 0.0f;
    const std::vector<std::string_view> alternatives = split_shortcut_alternatives(keys);
    for (size_t a = 0; a < alternatives.size(); ++a) {
        if (a > 0) total += slash + 8.0f;
        const std::vector<std::string_view> names = split_shortcut_keys(alternatives[a]);
        for (size_t k = 0; k < names.size(); ++k) {
            if (k > 0) total += plus + 8.0f;
            total += std::max(measure_text(painter, std::string(names[k]), cap_font) + 16.0f, 26.0f);
        }
    }
    return total;
}

ShortcutsState read_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id, size_t category_count) {
    ShortcutsState state;
    state.query = ctx.memory().read_or_default<std::string>(sheet_id.child(kShortcutQuerySalt));
    const uint64_t stored = ctx.memory().read<uint64_t>(sheet_id.child(kCategorySalt)).value_or(kNoCategory);
    // The bound drops a selection left from a longer category list, and the none value too, since
    // it is the largest number there is.
    if (stored < category_count) state.category = static_cast<size_t>(stored);
    return state;
}

void store_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id, const ShortcutsState& state) {
    ctx.memory().write(sheet_id.child(kShortcutQuerySalt), state.query);
    ctx.memory().write(sheet_id.child(kCategorySalt), state.category ? uint64_t{*state.category} : kNoCategory);
}

void clear_shortcuts_state(toolkit::Context& ctx, toolkit::WidgetId sheet_id) {
    ctx.memory().remove<std::string>(sheet_id.child(kShortcutQuerySalt));
    ctx.memory().remove<uint64_t>(sheet_id.child(kCategorySalt));
}

}  // namespace veltrane::ui_kit
