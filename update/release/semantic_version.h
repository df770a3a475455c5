#pragma once
// Semantic Versioning 2.0.0 version texts: reading, writing back and ordering. The update checker compares the
// running version with the versions of the release feed and the pending installer by these rules.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::update {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // the identifiers after "-", dot-separated; empty when there is none
    std::string build;        // the identifiers after "+", dot-separated; empty when there is none

    // Precedence: major, minor and patch numerically; then a version without a pre-release part above one with
    // it, pre-release identifiers compared in turn (numeric ones numerically and below alphanumeric ones, those
    // in ASCII order, a shorter list below a longer one it starts); then the build part as the last tie-break,
    // compared the same way with an absent one first. Equal only when the texts are.
    friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// MAJOR.MINOR.PATCH, each a decimal number without leading zeros that fits 64 bits, then optionally "-" and
// the pre-release identifiers, then optionally "+" and the build identifiers. Identifiers are non-empty runs
// of ASCII letters, digits and "-"; numeric pre-release identifiers have no leading zeros. Nothing else is
// accepted: no "v", no blanks, no missing part.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// The text form, the parts that are present included ("1.2.3-rc.1+7").
std::string format_semantic_version(const SemanticVersion& version);

}  // namespace veltrane::update
