/*
 * Decodes, encodes, trims and lower-cases UTF-8 one code point at a time. Reading rests on
 * next_code_point, which consumes either a whole well-formed sequence or exactly one byte, so
 * loops over text always advance and can keep or refuse bad bytes. previous_code_point looks for a
 * possible start and hands it to the same decoder, so both directions accept the same sequences.
 * Property and case lookups are binary searches over sorted ranges, and no state is kept between
 * calls.
 */
#include "base/unicode_text.h"

#include <algorithm>
#include <iterator>

#include "base/unicode_tables.h"

namespace veltrane {

namespace {

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kFinalSigma = 0x03C2;
constexpr char32_t kCapitalIWithDot = 0x0130;

// The range of a sorted table that holds c, or null when none does.
template <typename Ranges>
const auto* find_range(const Ranges& ranges, char32_t c) {
    // The first range whose last code point is not below c is the only one that can hold it.
    const auto range = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                        [](const auto& r, char32_t value) { return r.last < value; });
    // The search may stop at a range that starts above c: with ranges 10-20 and 30-40, 25 stops at
    // the second and fails this test. The ranges must be sorted and must not overlap.
    return range != std::end(ranges) && range->first <= c ? &*range : nullptr;
}

template <typename Ranges>
bool in_ranges(const Ranges& ranges, char32_t c) {
    return find_range(ranges, c) != nullptr;
}

char32_t simple_lower_case(char32_t c) {
    const auto* run = find_range(unicode_tables::kLowerCase, c);
    if (run == nullptr) return c;
    // A run may cover only each stride-th code point. In a run from U+0100 with stride 2 and delta
    // 1, U+0100 becomes U+0101, while U+0101 itself has offset 1 and stays.
    if ((c - run->first) % static_cast<char32_t>(run->stride) != 0) return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// An ill-formed byte counts as uncased, so it ends a word for the sigma rule.
bool is_cased(char32_t c) { return c != kIllFormed && in_ranges(unicode_tables::kCased, c); }

// A capital sigma is final after a cased letter and before anything that is not one. The case-ignorable
// characters (apostrophes, combining marks) that Unicode lets stand between are not skipped.
bool is_final_sigma(std::string_view text, std::size_t start, std::size_t after) {
    // Must come first, as previous_code_point needs an end above 0. A sigma that opens the text is
    // therefore never final.
    if (start == 0) return false;
    std::size_t before = start;
    if (!is_cased(previous_code_point(text, before))) return false;
    if (after >= text.size()) return true;
    std::size_t next = after;
    return !is_cased(next_code_point(text, next));
}

}  // namespace

char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    char32_t c;
    char32_t minimum;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values above U+10FFFF, so
    // they share the last branch with stray continuation bytes.
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return kIllFormed;
    }
    // With `at` below text.size() the subtraction cannot wrap, and passing this test keeps the
    // loop below inside the text.
    if (text.size() - at < length) {
        ++at;
        return kIllFormed;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(byte(at + i))) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a possible start: in "\xC3Z" the Z survives.
            ++at;
            return kIllFormed;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 AF gives 0x2F, below 0x800 and so overlong;
    // ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kIllFormed;
    }
    at += length;
    return c;
}

char32_t previous_code_point(std::string_view text, std::size_t& end) {
    // A sequence is at most 4 bytes: find its lead byte, then read it forwards.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
    // The text is cut at `end`, so the decoder cannot take in bytes beyond it.
    std::size_t at = start;
    const char32_t c = next_code_point(text.substr(0, end), at);
    // A sequence that stops short counts as ill-formed too: for "A\x80" the search backs up to A,
    // which decodes but ends one byte before `end`, so the stray byte is reported.
    if (c == kIllFormed || at != end) {
        --end;
        return kIllFormed;
    }
    end = start;
    return c;
}

// Does not check its input: c must be a real code point, so callers sort out kIllFormed first.
// U+03C2, for example, is written as CF 82.
void append_code_point(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool has_white_space_property(char32_t c) { return in_ranges(unicode_tables::kWhiteSpace, c); }

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (next_code_point(text, i) == kIllFormed) return false;
    }
    return true;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const char32_t c = next_code_point(text, next);
        if (c == kIllFormed || !has_white_space_property(c)) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Text that is all white space has already moved begin to the end, so this loop is skipped and
    // the view is empty.
    while (end > begin) {
        std::size_t previous = end;
        const char32_t c = previous_code_point(text, previous);
        if (c == kIllFormed || !has_white_space_property(c) || previous < begin) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

std::string to_lower_case(std::string_view text) {
    std::string out;
    // A starting size, not a limit: "İ" grows from two bytes to three.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = next_code_point(text, i);
        if (c == kIllFormed) {
            out.append(text.substr(start, i - start));
        } else if (c == kCapitalIWithDot) {
            // One capital turns into two code points, which the single delta of a table run cannot
            // express.
            out.append("i\xCC\x87");  // i and U+0307 COMBINING DOT ABOVE
        } else if (c == kCapitalSigma && is_final_sigma(text, start, i)) {
            append_code_point(out, kFinalSigma);
        } else {
            append_code_point(out, simple_lower_case(c));
        }
    }
    return out;
}

std::string to_ascii_lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes of multi-byte characters are 0x80 or above, outside A-Z whether char is signed or
        // not.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace veltrane
