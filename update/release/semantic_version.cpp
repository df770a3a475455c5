/*
 * Parses version texts, writes them back and gives them a total order. Parsing cuts the build part
 * off first, then the pre-release part, and reads what is left as three numbers; the parts after
 * the core are kept as text once their identifiers are valid. Ordering goes from the core to the
 * pre-release and then the build, splitting those texts again at each comparison. It relies on the
 * parser's promise that no identifier is empty.
 */
#include "update/release/semantic_version.h"

#include <algorithm>
#include <charconv>

namespace veltrane::update {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_character(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// True for an empty text as well, so callers that need a digit test for emptiness themselves.
bool is_numeric(std::string_view identifier) { return std::all_of(identifier.begin(), identifier.end(), is_digit); }

// A number of the version core: digits only, no leading zero, within 64 bits.
std::optional<std::uint64_t> parse_core_number(std::string_view text) {
    if (text.empty() || !is_numeric(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 18446744073709551615 still fits; one more makes from_chars report an out-of-range result,
    // and the version is refused instead of wrapping.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Dot-separated identifiers, none empty; numeric ones without leading zeros when `strict_numbers`.
bool valid_identifiers(std::string_view text, bool strict_numbers) {
    if (text.empty()) return false;
    for (std::size_t start = 0;;) {
        // Without a further dot the end of the text closes the last identifier. A trailing dot, as
        // in "rc.", leads to one more round with an empty identifier, which fails.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view identifier = text.substr(start, dot - start);
        if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), is_identifier_character))
            return false;
        // "0" and "01a" pass; "01" does not, being all digits with a leading zero.
        if (strict_numbers && identifier.size() > 1 && identifier.front() == '0' && is_numeric(identifier))
            return false;
        if (dot == text.size()) return true;
        start = dot + 1;
    }
}

// Numeric identifiers by value, however long: without leading zeros the shorter is smaller, and equal lengths
// compare as text. Build identifiers may carry leading zeros; of equal values the shorter text comes first.
std::strong_ordering compare_numeric(std::string_view a, std::string_view b) {
    // A text of zeros only has no first non-zero digit, so the cut falls at its end and leaves an
    // empty text, the smallest value.
    const std::string_view a_digits = a.substr(std::min(a.find_first_not_of('0'), a.size()));
    const std::string_view b_digits = b.substr(std::min(b.find_first_not_of('0'), b.size()));
    // "007" against "10" compares "7" with "10": one digit against two, so the first is smaller,
    // with no conversion that could overflow.
    if (const auto by_length = a_digits.size() <=> b_digits.size(); by_length != 0) return by_length;
    if (const auto by_digits = a_digits.compare(b_digits) <=> 0; by_digits != 0) return by_digits;
    // Reached for equal values such as "7" and "07". Length decides, so that different texts never
    // compare equal and the order agrees with operator==.
    return a.size() <=> b.size();
}

std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
    const bool a_numeric = is_numeric(a), b_numeric = is_numeric(b);
    if (a_numeric && b_numeric) return compare_numeric(a, b);
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

// Identifier by identifier; a list that runs out first is the smaller.
std::strong_ordering compare_identifiers(std::string_view a, std::string_view b) {
    for (;;) {
        const std::size_t a_dot = std::min(a.find('.'), a.size()), b_dot = std::min(b.find('.'), b.size());
        if (const auto order = compare_identifier(a.substr(0, a_dot), b.substr(0, b_dot)); order != 0) return order;
        const bool a_more = a_dot < a.size(), b_more = b_dot < b.size();
        // false sorts before true: "rc" against "rc.1" ties on "rc", then only the second has
        // more, so the first is smaller.
        if (!a_more || !b_more) return a_more <=> b_more;
        a.remove_prefix(a_dot + 1);
        b.remove_prefix(b_dot + 1);
    }
}

}  // namespace

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
    if (const auto order = a.major <=> b.major; order != 0) return order;
    if (const auto order = a.minor <=> b.minor; order != 0) return order;
    if (const auto order = a.patch <=> b.patch; order != 0) return order;
    // 1.0.0 ranks above 1.0.0-rc.1: having no pre-release part is the higher state here, the
    // reverse of the rule for build parts below.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (!a.pre_release.empty()) {
        if (const auto order = compare_identifiers(a.pre_release, b.pre_release); order != 0) return order;
    }
    // When at least one build is missing, presence alone decides: 1.0.0 is below 1.0.0+1, and two
    // missing builds are equal.
    if (a.build.empty() || b.build.empty()) return !a.build.empty() <=> !b.build.empty();
    return compare_identifiers(a.build, b.build);
}

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    // The build part must go first because it may itself contain "-": in 1.0.0+a-b an earlier
    // search for a dash would find a pre-release part that is not there.
    const std::size_t plus = text.find('+');
    if (plus != std::string_view::npos) {
        version.build = std::string(text.substr(plus + 1));
        if (!valid_identifiers(version.build, false)) return std::nullopt;
        text = text.substr(0, plus);
    }
    // The core holds no "-", so the first one starts the pre-release part (which may hold more).
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        version.pre_release = std::string(text.substr(dash + 1));
        if (!valid_identifiers(version.pre_release, true)) return std::nullopt;
        text = text.substr(0, dash);
    }
    const std::size_t first_dot = text.find('.');
    const std::size_t second_dot = first_dot == std::string_view::npos ? first_dot : text.find('.', first_dot + 1);
    if (second_dot == std::string_view::npos) return std::nullopt;
    const auto major = parse_core_number(text.substr(0, first_dot));
    // In "1.22.3" the dots are at 1 and 4, so the middle number has 4 - 1 - 1 = 2 characters.
    const auto minor = parse_core_number(text.substr(first_dot + 1, second_dot - first_dot - 1));
    const auto patch = parse_core_number(text.substr(second_dot + 1));
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

// The inverse of parse_semantic_version: a parsed version gives back its exact text, as leading
// zeros in the core were refused.
std::string format_semantic_version(const SemanticVersion& version) {
    std::string text =
        std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
    if (!version.pre_release.empty()) text += "-" + version.pre_release;
    if (!version.build.empty()) text += "+" + version.build;
    return text;
}

}  // namespace veltrane::update
