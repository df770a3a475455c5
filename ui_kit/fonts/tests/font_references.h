#pragma once
// Outside references for what the kit's fonts can show: the font files the font packages install, and the
// character set fontconfig reads from a file's face (fc-query's ranges of code points).

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui_kit/fonts/cjk_font.h"

namespace veltrane::ui_kit {

inline const char* const kSystemCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The file and face of each font of the kit's proportional family, by the name the kit gives it (in
// English: the CJK collection's Simplified Chinese face).
inline const std::map<std::string, std::pair<std::string, int>>& proportional_font_files() {
    static const std::map<std::string, std::pair<std::string, int>> files = {
        {"lumbra-inter-regular", {"/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf", 0}},
        {"DejaVuSans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}},
        {"NotoSansSymbols2", {"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf", 0}},
        {"lumbra-cjk", {kSystemCjk, 2}},
    };
    return files;
}

// The system's Noto Sans CJK collection, as the kit's CJK font.
inline CjkFontBytes system_cjk() {
    auto bytes = read_font_file(kSystemCjk);
    if (!bytes) return {};
    return {std::make_shared<const std::vector<uint8_t>>(std::move(*bytes))};
}

using CodePointRanges = std::vector<std::pair<char32_t, char32_t>>;

inline CodePointRanges fc_query_charset(const std::string& path, int index) {
    const std::string command = "fc-query -i " + std::to_string(index) + " --format='%{charset}' '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (pipe) ::pclose(pipe);
    CodePointRanges ranges;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const auto dash = word.find('-');
        const auto first = static_cast<char32_t>(std::stoul(word.substr(0, dash), nullptr, 16));
        const auto last = dash == std::string::npos ? first : static_cast<char32_t>(std::stoul(word.substr(dash + 1), nullptr, 16));
        ranges.emplace_back(first, last);
    }
    return ranges;
}

inline bool holds(const CodePointRanges& ranges, char32_t c) {
    for (const auto& [first, last] : ranges) {
        if (c >= first && c <= last) return true;
    }
    return false;
}

}  // namespace veltrane::ui_kit
