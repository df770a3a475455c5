#include "toolkit/text/unicode_script.h"

#include <algorithm>
#include <iterator>

namespace veltrane::toolkit {
namespace {

struct ScriptStretch {
    uint32_t first = 0;  // code point where the stretch starts; it ends where the next row starts
    uint32_t script = 0;
};

constexpr ScriptStretch kScriptStretches[] = {
#include "toolkit/text/unicode_script_table.inc"
};

constexpr uint32_t kLastCodePoint = 0x10FFFF;

}  // namespace

uint32_t unicode_script(char32_t c) {
    if (c > kLastCodePoint) return script_tag("Zzzz");
    const auto after = std::upper_bound(std::begin(kScriptStretches), std::end(kScriptStretches), uint32_t{c},
                                        [](uint32_t code_point, const ScriptStretch& s) { return code_point < s.first; });
    return std::prev(after)->script;
}

uint32_t character_script(char32_t c) {
    const uint32_t script = unicode_script(c);
    if (script == script_tag("Zyyy") || script == script_tag("Zinh") || script == script_tag("Zzzz")) return 0;
    // Chinese and Japanese text mixes ideographs and kana in every line; the fonts shape them alike.
    if (script == script_tag("Hira") || script == script_tag("Kana") || script == script_tag("Bopo")) {
        return script_tag("Hani");
    }
    return script;
}

}  // namespace veltrane::toolkit
