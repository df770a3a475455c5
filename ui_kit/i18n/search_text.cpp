/*
 * Matches text by lower-casing both sides; contains_query lowers just the text, so the query must
 * go through prepare_search_query first.
 */
#include "ui_kit/i18n/search_text.h"

#include "base/unicode_text.h"

namespace veltrane::ui_kit {

std::string prepare_search_query(std::string_view query) { return to_lower_case(trim_white_space(query)); }

bool contains_query(std::string_view text, std::string_view prepared) {
    return prepared.empty() || to_lower_case(text).find(prepared) != std::string::npos;
}

}  // namespace veltrane::ui_kit
