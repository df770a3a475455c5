/*
 * Picks a count's form in two steps that have to agree: one switch maps the count to a category,
 * the other lists a rule's categories in the order a text holds their forms. plural_form splits
 * the text at the bars and takes the piece at the category's place, and format_count fills in the
 * digits. A change to a rule must be made in both switches, since a category absent from the list
 * falls through to the last form.
 */
#include "ui_kit/i18n/plural_forms.h"

#include <vector>

#include "ui_kit/i18n/catalog_template.h"

namespace veltrane::ui_kit {
namespace {

constexpr char kFormSeparator = '|';

// The categories each rule has, in the order a text lists their forms.
std::vector<PluralCategory> rule_categories(PluralRule rule) {
    using enum PluralCategory;
    switch (rule) {
        case PluralRule::OtherOnly: return {Other};
        case PluralRule::OneManyOther:
        case PluralRule::OneWithZeroManyOther: return {One, Many, Other};
        case PluralRule::OneFewManyOther: return {One, Few, Many, Other};
        case PluralRule::OneOther: break;
    }
    return {One, Other};
}

// Zero is also divisible by a million, so it is ruled out first: Spanish 0 is other, 2,000,000 is
// many, 1,500,000 is other.
bool whole_millions(uint64_t count) { return count != 0 && count % 1'000'000 == 0; }

}  // namespace

PluralCategory plural_category(LanguageCode code, uint64_t count) {
    using enum PluralCategory;
    switch (language_row(code).plural_rule) {
        case PluralRule::OtherOnly: return Other;
        case PluralRule::OneWithZeroManyOther:
            if (count <= 1) return One;
            return whole_millions(count) ? Many : Other;
        case PluralRule::OneManyOther:
            if (count == 1) return One;
            return whole_millions(count) ? Many : Other;
        case PluralRule::OneFewManyOther: {
            // 21 ends in 1 but not in 11, so it is one; 22 is few; 11, 12, 112, 5 and 0 are many.
            const uint64_t last = count % 10, last_two = count % 100;
            if (last == 1 && last_two != 11) return One;
            if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) return Few;
            return Many;  // "other" is for fractions only
        }
        case PluralRule::OneOther: break;
    }
    return count == 1 ? One : Other;
}

size_t plural_form_count(LanguageCode code) { return rule_categories(language_row(code).plural_rule).size(); }

std::string_view plural_form(LanguageCode code, uint64_t count, std::string_view forms) {
    std::vector<std::string_view> pieces;
    // Runs at least once, so even an empty text leaves one piece and back() below is valid.
    for (size_t at = 0;;) {
        const size_t bar = forms.find(kFormSeparator, at);
        pieces.push_back(forms.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    const std::vector<PluralCategory> categories = rule_categories(language_row(code).plural_rule);
    // English "items" is one piece against two categories, so it serves every count.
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
