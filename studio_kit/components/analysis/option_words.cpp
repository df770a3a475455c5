#include "studio_kit/components/analysis/option_words.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace veltrane::studio_kit {

std::vector<ui_kit::SelectOption> select_options_from_names(std::span<const std::string> names) {
    std::vector<ui_kit::SelectOption> options;
    options.reserve(names.size());
    for (const std::string& name : names) {
        options.push_back({.detail = std::nullopt, .label = name, .icon = static_cast<ui_kit::IconId>(ui_kit::kNoIcon),
                           .enabled = true});
    }
    return options;
}

LongestWord longest_word(std::string_view text, LongestWord start) {
    LongestWord best = start;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t word_start = 0;
    size_t characters = 0;
    const auto close_word = [&](int32_t end) {
        if (characters > 0 && characters >= best.characters) {
            best = {characters, text.substr(static_cast<size_t>(word_start), static_cast<size_t>(end - word_start))};
        }
        characters = 0;
    };
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && u_isUWhiteSpace(c)) {
            close_word(at);
            word_start = i;
        } else {
            ++characters;  // a byte that is not UTF-8 counts as one character of the word
        }
    }
    close_word(length);
    return best;
}

}  // namespace veltrane::studio_kit
