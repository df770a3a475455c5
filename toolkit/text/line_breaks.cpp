/*
 * Decides whether a wrapped line may break between two neighbouring characters. Two sorted tables,
 * searched by bisection, hold the characters barred from the start and from the end of a line.
 * may_break_between consults both before it looks at spaces or CJK characters, so a barred
 * character wins over either. The wrapping options can switch the whole test off or leave out the
 * CJK breaks.
 */
#include "toolkit/text/line_breaks.h"

#include <algorithm>
#include <array>

namespace veltrane::toolkit {
namespace {

// Sorted, for a binary search.
constexpr std::array<char32_t, 81> kLineStartForbidden = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}',
    U'\u2019', U'\u201D', U'\u2025', U'\u2026',                      // ’ ” ‥ …
    U'\u3001', U'\u3002', U'\u3005',                                 // 、 。 々
    U'\u3009', U'\u300B', U'\u300D', U'\u300F', U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301B',  // 〉》」』】〕〗〙〛
    U'\u301C', U'\u303B',                                            // 〜 〻
    U'\u3041', U'\u3043', U'\u3045', U'\u3047', U'\u3049', U'\u3063', U'\u3083', U'\u3085', U'\u3087', U'\u308E',
    U'\u3095', U'\u3096',                                            // ぁぃぅぇぉっゃゅょゎゕゖ
    U'\u309D', U'\u309E',                                            // ゝゞ
    U'\u30A1', U'\u30A3', U'\u30A5', U'\u30A7', U'\u30A9', U'\u30C3', U'\u30E3', U'\u30E5', U'\u30E7', U'\u30EE',
    U'\u30F5', U'\u30F6',                                            // ァィゥェォッャュョヮヵヶ
    U'\u30FB', U'\u30FC', U'\u30FD', U'\u30FE',                      // ・ ー ヽ ヾ
    U'\uFF01', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D',  // ！），．：；？］｝
    U'\uFF5E',                                                       // ～
    U'\uFF61', U'\uFF63', U'\uFF64', U'\uFF65',                      // half-width ｡ ｣ ､ ･
    U'\uFF67', U'\uFF68', U'\uFF69', U'\uFF6A', U'\uFF6B', U'\uFF6C', U'\uFF6D', U'\uFF6E', U'\uFF6F', U'\uFF70',
};

// Keep new entries in code point order and raise the array size with them. A size left too large
// fills the tail with zeros, which fails the order check below.
constexpr std::array<char32_t, 20> kLineEndForbidden = {
    U'(', U'[', U'{',
    U'\u2018', U'\u201C',                                                                  // ‘ “
    U'\u3008', U'\u300A', U'\u300C', U'\u300E', U'\u3010', U'\u3014', U'\u3016', U'\u3018', U'\u301A',  // 〈《「『【〔〖〘〚
    U'\u301D',                                                                             // 〝
    U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF5F', U'\uFF62',                                 // （［｛｟｢
};

// A misplaced entry would make the binary search miss characters without any error, so the order
// is checked when compiling. Equal neighbours pass, and the search copes with them.
constexpr bool is_sorted_set(const auto& list) { return std::is_sorted(list.begin(), list.end()); }
static_assert(is_sorted_set(kLineStartForbidden) && is_sorted_set(kLineEndForbidden));

// Small katakana for Ainu, U+31F0 to U+31FF, complete the list.
bool is_small_katakana_extension(char32_t c) { return c >= 0x31F0 && c <= 0x31FF; }

// White space a line may break at; a no-break space is white space that holds its neighbours together.
bool breaks_as_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

}  // namespace

// The extension range is tested by its bounds, outside the table.
bool never_starts_line(char32_t c) {
    return std::binary_search(kLineStartForbidden.begin(), kLineStartForbidden.end(), c) ||
           is_small_katakana_extension(c);
}

bool never_ends_line(char32_t c) { return std::binary_search(kLineEndForbidden.begin(), kLineEndForbidden.end(), c); }

bool may_break_between(char32_t previous, char32_t next, const TextWrapping& wrap) {
    // Comes first, so with this option even a closing bracket may start a line.
    if (wrap.break_anywhere) return true;
    // A space followed by ")" is refused here, although the space alone would allow a break.
    if (never_starts_line(next) || never_ends_line(previous)) return false;
    if (breaks_as_space(previous)) return true;
    // One CJK character on either side is enough, so a break can fall between a CJK and a Latin
    // letter.
    return wrap.break_between_cjk && (is_cjk_break_character(previous) || is_cjk_break_character(next));
}

}  // namespace veltrane::toolkit
