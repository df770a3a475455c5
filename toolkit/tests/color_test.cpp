#include "toolkit/color.h"

#include <gtest/gtest.h>

namespace veltrane::toolkit {
namespace {

// Expected values from Python's float arithmetic on the sRGB transfer curve (decode, scale by alpha,
// encode, round).
TEST(Color32, FromUnmultipliedPremultipliesInLinearLight) {
    struct Case {
        Color32 unmultiplied;
        Color32 expected;
    };
    const Case cases[] = {
        {{255, 255, 255, 128}, {188, 188, 188, 128}},
        {{255, 0, 0, 64}, {137, 0, 0, 64}},
        {{128, 64, 32, 200}, {114, 56, 28, 200}},
        {{10, 20, 30, 1}, {0, 0, 0, 1}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{10, 20, 30, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Color32 got = Color32::from_unmultiplied(c.unmultiplied.r, c.unmultiplied.g, c.unmultiplied.b, c.unmultiplied.a);
        EXPECT_EQ(got, c.expected) << int(c.unmultiplied.r) << "," << int(c.unmultiplied.g) << ","
                                   << int(c.unmultiplied.b) << "," << int(c.unmultiplied.a);
    }
}

}  // namespace
}  // namespace veltrane::toolkit
