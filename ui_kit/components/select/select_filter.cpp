#include <unicode/unistr.h>
#include <unicode/locid.h>

#include "base/unicode_text.h"
#include "ui_kit/components/select/select.h"

namespace veltrane::ui_kit {
namespace {

// Unicode's full lower-casing in the root locale, so "Straße", "ÄRGER" and "ЗВУК" match on every machine.
std::string lower_case(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

std::string select_filter_text(std::string_view query) { return lower_case(trim_white_space(query)); }

bool option_matches_filter(const SelectOption& option, std::string_view filter) {
    if (filter.empty()) return true;
    if (lower_case(option.label).find(filter) != std::string::npos) return true;
    return option.detail && lower_case(*option.detail).find(filter) != std::string::npos;
}

}  // namespace veltrane::ui_kit
