/*
 * Wraps plain names as select options, and finds the longest word of a text in one pass over its
 * code points. Passing one result of longest_word as the `start` of the next call finds the
 * longest word across several texts, each of which must outlive the view into it.
 */
#include "studio_kit/components/analysis/option_words.h"

#include "base/unicode_text.h"

namespace veltrane::studio_kit {

std::vector<ui_kit::SelectOption> select_options_from_names(std::span<const std::string> names) {
    std::vector<ui_kit::SelectOption> options;
    options.reserve(names.size());
    for (const std::string& name : names) {
        options.push_back({.detail = std::nullopt, .label = name, .icon = ui_kit::kNoIconId,
                           .enabled = true});
    }
    return options;
}

LongestWord longest_word(std::string_view text, LongestWord start) {
    LongestWord best = start;
    std::size_t word_start = 0;
    std::size_t characters = 0;
    const auto close_word = [&](std::size_t end) {
        // The count test keeps runs of white space from replacing `best` with an empty word.
        if (characters > 0 && characters >= best.characters) best = {characters, text.substr(word_start, end - word_start)};
        characters = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        // Moves i past the character, so `at` marks where the word before it ended and i where the
        // next may begin.
        const char32_t c = next_code_point(text, i);
        if (c != kIllFormed && has_white_space_property(c)) {
            close_word(at);
            word_start = i;
        } else {
            ++characters;  // a byte that is not UTF-8 counts as one character of the word
        }
    }
    // The last word has no white space after it to close it.
    close_word(text.size());
    return best;
}

}  // namespace veltrane::studio_kit
