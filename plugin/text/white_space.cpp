#include "plugin/text/white_space.h"

#include <algorithm>
#include <array>

namespace veltrane::plugin {
namespace {

struct CodePointRange {
    char32_t first, last;
};

// Unicode's PropList.txt, White_Space, unchanged since Unicode 6.3 (U+180E left it then).
constexpr std::array<CodePointRange, 10> kWhiteSpace{{
    {0x0009, 0x000D},
    {0x0020, 0x0020},
    {0x0085, 0x0085},
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x2028, 0x2029},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
}};

}  // namespace

bool is_unicode_white_space(char32_t c) {
    // The first range whose last code point is not below c is the only one that can hold it.
    const auto range = std::lower_bound(kWhiteSpace.begin(), kWhiteSpace.end(), c,
                                        [](const CodePointRange& r, char32_t value) { return r.last < value; });
    return range != kWhiteSpace.end() && range->first <= c;
}

}  // namespace veltrane::plugin
