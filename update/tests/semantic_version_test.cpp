/*
 * Checks the reading, ordering and writing of semantic versions. The ordering tests hand lists of
 * texts to expect_rising(), which parses them through version() and compares the results with <=>.
 * The other tests look at the parsed parts, format a parsed version back to its text, and expect
 * malformed texts to give no value.
 */
#include "update/release/semantic_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane::update {
namespace {

// A text that does not parse is reported here and replaced by a default SemanticVersion, so the
// test carries on. ASSERT_TRUE would not compile, because it needs a function that returns void.
SemanticVersion version(const std::string& text) {
    const std::optional<SemanticVersion> parsed = parse_semantic_version(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(SemanticVersion{});
}

// Each list is in strictly rising order; every pair is compared both ways.
void expect_rising(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const auto order = version(texts[i]) <=> version(texts[j]);
            // The order of the positions is the expected order of the versions: positions 0 and 2
            // must give less, 2 and 0 greater, and a text against itself equal.
            EXPECT_EQ(order, i <=> j) << texts[i] << " against " << texts[j];
        }
    }
}

TEST(SemanticVersion, PrecedenceChainOfTheStandard) {
    // Semantic Versioning 2.0.0, item 11.
    expect_rising({"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
                   "1.0.0-rc.1", "1.0.0"});
    expect_rising({"1.0.0", "2.0.0", "2.1.0", "2.1.1"});
}

TEST(SemanticVersion, NumbersCompareByValueAndTheBuildPartBreaksTies) {
    // Compared as text, 0.10.0 would come before 0.2.0; the last entry holds the largest 64-bit
    // number.
    expect_rising({"0.1.1", "0.1.10", "0.2.0-beta.1", "0.2.0", "0.10.0", "18446744073709551615.0.0"});
    // Numeric identifiers beyond 64 bits still compare by value.
    expect_rising({"1.0.0-9", "1.0.0-10", "1.0.0-99999999999999999999999", "1.0.0-100000000000000000000000"});
    // Absent build first; then identifiers like a pre-release, leading zeros allowed and after the shorter form.
    expect_rising({"1.0.0", "1.0.0+1", "1.0.0+01", "1.0.0+2", "1.0.0+2.a", "1.0.0+a", "1.0.0+b"});
    // The build part counts only when all else is equal: zzz sorts after 0, yet the pre-release
    // still comes first.
    expect_rising({"1.0.0-rc.1+zzz", "1.0.0+0"});
}

TEST(SemanticVersion, ReadsEveryPartAndWritesItBack) {
    const SemanticVersion full = version("1.2.3-rc.1.x-y+build.007");
    EXPECT_EQ(full.major, 1u);
    EXPECT_EQ(full.minor, 2u);
    EXPECT_EQ(full.patch, 3u);
    EXPECT_EQ(full.pre_release, "rc.1.x-y");
    EXPECT_EQ(full.build, "build.007");
    // In 1.0.0--.- the first hyphen starts the pre-release, which is then "-.-", two identifiers
    // of one hyphen each.
    for (const char* text : {"0.0.0", "1.2.3-rc.1.x-y+build.007", "1.0.0+7", "1.0.0--.-", "18446744073709551615.0.1"})
        EXPECT_EQ(format_semantic_version(version(text)), text);
}

TEST(SemanticVersion, RefusesWhatTheStandardDoesNotAllow) {
    // The last two texts hold numbers too large for 64 bits, the first by just one; they must be
    // refused, not wrapped round.
    for (const char* text : {"", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-01", "1.2.3-", "1.2.3+",
                             "1.2.3-a..b", "1.2.3+a..b", "1.2.3-a.", "1.2.3-é", "1.2.3+a_b", "v1.2.3", " 1.2.3",
                             "1.2.3 ", "1.2.3\n", "1..3", "-1.2.3", "+1.2.3", "1.2.-3", "1.2.3-rc+", "a.b.c",
                             "18446744073709551616.0.0", "0.99999999999999999999.0"}) {
        EXPECT_FALSE(parse_semantic_version(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace veltrane::update
