#include "ui_kit/components/select/select.h"
#include "ui_kit/i18n/search_text.h"

namespace veltrane::ui_kit {

std::string select_filter_text(std::string_view query) { return prepare_search_query(query); }

bool option_matches_filter(const SelectOption& option, std::string_view filter) {
    if (filter.empty()) return true;
    if (contains_query(option.label, filter)) return true;
    return option.detail && contains_query(*option.detail, filter);
}

}  // namespace veltrane::ui_kit
