#include "ui_kit/i18n/language_code.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/unicode_text.h"

namespace veltrane::ui_kit {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool all_letters(std::string_view subtag) {
    for (const char c : subtag) {
        if (!is_ascii_letter(c)) return false;
    }
    return true;
}

// Subtags of 1 to 8 ASCII letters and digits; none when one is empty, too long or holds anything else.
bool split_subtags(std::string_view tag, std::vector<std::string_view>& subtags) {
    for (;;) {
        const auto hyphen = tag.find('-');
        const std::string_view subtag = tag.substr(0, hyphen);
        if (subtag.empty() || subtag.size() > 8) return false;
        for (const char c : subtag) {
            if (!is_ascii_letter(c) && !is_ascii_digit(c)) return false;
        }
        subtags.push_back(subtag);
        if (hyphen == std::string_view::npos) return true;
        tag.remove_prefix(hyphen + 1);
    }
}

// Chinese after "zh": up to three extended-language subtags (yue, cmn) are passed over, then a script
// decides, else a Taiwan, Hong Kong or Macau region means traditional; everything else is simplified.
LanguageCode chinese_script(const std::vector<std::string_view>& subtags) {
    size_t at = 1;
    while (at < subtags.size() && at <= 3 && subtags[at].size() == 3 && all_letters(subtags[at])) ++at;
    if (at == subtags.size()) return language::SimplifiedChinese;
    const std::string_view next = subtags[at];
    if (next == "tw" || next == "hk" || next == "mo") return language::TraditionalChinese;
    if (next.size() == 4) {
        if (next == "hant") return language::TraditionalChinese;
        if (next == "hans") return language::SimplifiedChinese;
        if (all_letters(next)) return language::None;  // another script, such as Latin
    }
    return language::SimplifiedChinese;  // a numeric region (zh-158) or another region
}

}  // namespace

std::string_view language_tag(LanguageCode code) {
    VELTRANE_CHECK(code < std::size(LANGUAGES));
    return LANGUAGES[code].tag;
}

LanguageCode parse_language_tag(std::string_view text) {
    text = trim_white_space(text);
    text = trim_white_space(text.substr(0, text.find_first_of(".@")));
    std::string tag = to_ascii_lower_case(text);
    if (tag == "c" || tag == "posix") return language::English;

    std::replace(tag.begin(), tag.end(), '_', '-');
    std::vector<std::string_view> subtags;
    if (!split_subtags(tag, subtags) || subtags.front().size() != 2) return language::None;

    const std::string_view primary = subtags.front();
    if (primary == "zh") return chinese_script(subtags);
    // Every other language's tag is its primary subtag alone.
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        if (primary == LANGUAGES[code].tag) return code;
    }
    return language::None;
}

}  // namespace veltrane::ui_kit
