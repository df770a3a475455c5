#pragma once
// The texts search filters compare: Unicode's full lower-casing in the root locale, so "Straße", "ÄRGER"
// and "ЗВУК" match on every machine whatever its locale, and the query trimmed of White_Space. Pure; any
// thread.

#include <string>
#include <string_view>

namespace veltrane::ui_kit {

// The query as filters compare it: trimmed of white space at both ends, then lower-cased.
std::string prepare_search_query(std::string_view query);

// Whether the lower-cased text contains the prepared query (an empty query is in every text).
bool contains_query(std::string_view text, std::string_view prepared);

}  // namespace veltrane::ui_kit
