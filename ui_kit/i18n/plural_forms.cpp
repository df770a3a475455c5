#include "ui_kit/i18n/plural_forms.h"

#include <vector>

#include "ui_kit/i18n/catalog_template.h"

namespace veltrane::ui_kit {
namespace {

constexpr char kFormSeparator = '|';

// The categories each language has, in the order its texts list their forms.
std::vector<PluralCategory> language_categories(LanguageCode code) {
    using enum PluralCategory;
    switch (code) {
        case language::SimplifiedChinese:
        case language::TraditionalChinese:
        case language::Japanese:
        case language::Korean: return {Other};
        case language::French:
        case language::Spanish:
        case language::Portuguese: return {One, Many, Other};
        case language::Russian: return {One, Few, Many, Other};
        default: return {One, Other};
    }
}

bool whole_millions(uint64_t count) { return count != 0 && count % 1'000'000 == 0; }

}  // namespace

PluralCategory plural_category(LanguageCode code, uint64_t count) {
    using enum PluralCategory;
    switch (code) {
        case language::SimplifiedChinese:
        case language::TraditionalChinese:
        case language::Japanese:
        case language::Korean: return Other;
        case language::French:
        case language::Portuguese:
            if (count <= 1) return One;
            return whole_millions(count) ? Many : Other;
        case language::Spanish:
            if (count == 1) return One;
            return whole_millions(count) ? Many : Other;
        case language::Russian: {
            const uint64_t last = count % 10, last_two = count % 100;
            if (last == 1 && last_two != 11) return One;
            if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) return Few;
            return Many;  // "other" is for fractions only
        }
        default: return count == 1 ? One : Other;
    }
}

size_t plural_form_count(LanguageCode code) { return language_categories(code).size(); }

std::string_view plural_form(LanguageCode code, uint64_t count, std::string_view forms) {
    std::vector<std::string_view> pieces;
    for (size_t at = 0;;) {
        const size_t bar = forms.find(kFormSeparator, at);
        pieces.push_back(forms.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    const std::vector<PluralCategory> categories = language_categories(code);
    if (pieces.size() != categories.size()) return pieces.back();
    const PluralCategory category = plural_category(code, count);
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i] == category) return pieces[i];
    }
    return pieces.back();
}

std::string format_count(LanguageCode code, uint64_t count, std::string_view forms, std::string_view name) {
    const std::string digits = std::to_string(count);
    const CatalogArg arguments[] = {{name, digits}};
    return format_catalog_text(plural_form(code, count, forms), arguments);
}

}  // namespace veltrane::ui_kit
