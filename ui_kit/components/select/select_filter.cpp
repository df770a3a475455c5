#include "base/unicode_text.h"
#include "ui_kit/components/select/select.h"

namespace veltrane::ui_kit {

// Unicode's full lower-casing without a locale, so "Straße", "ÄRGER" and "ЗВУК" match on every machine.
std::string select_filter_text(std::string_view query) { return to_lower_case(trim_white_space(query)); }

bool option_matches_filter(const SelectOption& option, std::string_view filter) {
    if (filter.empty()) return true;
    if (to_lower_case(option.label).find(filter) != std::string::npos) return true;
    return option.detail && to_lower_case(*option.detail).find(filter) != std::string::npos;
}

}  // namespace veltrane::ui_kit
