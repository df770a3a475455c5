#pragma once
// Small helpers on names and words: select options made from plain names, and the longest word of a text
// (used to size a column so that no word has to break).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui_kit/components/select/select.h"

namespace veltrane::studio_kit {

// One option per name, in order: the name as its label, no detail, no icon, enabled.
std::vector<ui_kit::SelectOption> select_options_from_names(std::span<const std::string> names);

struct LongestWord {
    size_t characters = 0;  // Unicode scalar values
    std::string_view word;
    friend bool operator==(const LongestWord&, const LongestWord&) = default;
};

// The word of `text` with the most characters, words split at Unicode white space; of equally long words the
// last wins. `start` is the answer when no word is at least as long. The word views into `text`.
LongestWord longest_word(std::string_view text, LongestWord start);

}  // namespace veltrane::studio_kit
