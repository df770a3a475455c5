#include "ui_kit/i18n/search_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/unicode_text.h"

namespace veltrane::ui_kit {

std::string lower_case_text(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string prepare_search_query(std::string_view query) { return lower_case_text(trim_white_space(query)); }

bool contains_query(std::string_view text, std::string_view prepared) {
    return prepared.empty() || lower_case_text(text).find(prepared) != std::string::npos;
}

}  // namespace veltrane::ui_kit
