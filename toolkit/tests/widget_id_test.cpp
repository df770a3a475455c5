#include "toolkit/widget_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace veltrane::toolkit {
namespace {

const WidgetId kIdRoute = WidgetId::from_text("vlt.route");

// The values were computed by an independent implementation of the derivation (FNV-1a over the parent's
// eight little-endian bytes, a salt-kind byte and the salt, then the SplitMix64 finaliser). They must
// never change: persisted settings are keyed by them.
TEST(WidgetId, GoldenValues) {
    struct Case {
        const char* what;
        WidgetId id;
        uint64_t expected;
    };
    const Case cases[] = {
        {"text vlt.route", kIdRoute, 0xac5f83cb52403111ull},
        {"text lumbra-theme", WidgetId::from_text("lumbra-theme"), 0x9c0cf507d1f0f14eull},
        {"empty text", WidgetId::from_text(""), 0x058b5bcca37f59abull},
        {"number 1", WidgetId::from_number(1), 0x16674aff527307a2ull},
        {"child text", kIdRoute.child("hover"), 0xd879c95089284441ull},
        {"child number", kIdRoute.child_number(7), 0xe1b7a34288034a7cull},
        {"child pair", kIdRoute.child_pair(3, 4), 0x7c53d395e4746035ull},
        {"child text with index", kIdRoute.child_indexed("scene", 1), 0xc24f1f61be5b6208ull},
    };
    for (const Case& c : cases) EXPECT_EQ(c.id.value(), c.expected) << c.what;
}

TEST(WidgetId, SaltKindsNeverCollide) {
    EXPECT_NE(WidgetId::from_text("1"), WidgetId::from_number(1));
    EXPECT_NE(kIdRoute.child("1"), kIdRoute.child_number(1));
    EXPECT_NE(kIdRoute.child_pair(1, 0), kIdRoute.child_number(1));
    EXPECT_NE(kIdRoute.child_indexed("scene", 0), kIdRoute.child("scene"));
    // The text's length is part of the indexed salt.
    EXPECT_NE(kIdRoute.child_indexed("a", 0x62), kIdRoute.child_indexed("ab", 0));
    EXPECT_NE(kIdRoute.child_pair(1, 2), kIdRoute.child_pair(2, 1));
    // Same parent and salt, same id; another parent, another id.
    EXPECT_EQ(kIdRoute.child_indexed("scene", 1), WidgetId::from_text("vlt.route").child_indexed("scene", 1));
    EXPECT_NE(kIdRoute.child("hover"), WidgetId::from_text("vlt.welcome").child("hover"));
}

TEST(WidgetId, NoDerivationYieldsZeroAndNeighboursDiffer) {
    std::set<uint64_t> seen;
    for (uint64_t i = 0; i < 20000; ++i) {
        for (WidgetId id : {WidgetId::from_number(i), kIdRoute.child_number(i), kIdRoute.child_pair(i, i),
                            kIdRoute.child_indexed("row", i), WidgetId::from_text(std::to_string(i))}) {
            ASSERT_NE(id.value(), 0u);
            seen.insert(id.value());
        }
    }
    EXPECT_EQ(seen.size(), 5u * 20000u) << "no two of these derivations collide";
}

}  // namespace
}  // namespace veltrane::toolkit
