// Ids travel as 16 bytes, each of the four words most significant byte first: the order Linux hosts use.
#include <gtest/gtest.h>

#include <array>

#include "plugin/vst3/facts.h"

namespace veltrane::vst3 {
namespace {

TEST(InterfaceIds, AreStoredMostSignificantByteFirstPerWord) {
    const std::array<uint8, 16> class_id = {0x4A, 0xEA, 0x12, 0x6F, 0x14, 0xC5, 0x48, 0xD2,
                                            0xA0, 0xEE, 0xD5, 0x87, 0xB5, 0xCC, 0x73, 0xEB};
    const std::array<uint8, 16> factory = {0x7A, 0x4D, 0x81, 0x1C, 0x52, 0x11, 0x4A, 0x1F,
                                           0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF, 0x9F};
    EXPECT_EQ(kVeltraneClassId.bytes, class_id);
    EXPECT_EQ(kIPluginFactoryIid.bytes, factory);
}

TEST(InterfaceIds, MatchComparesAllSixteenBytes) {
    for (std::size_t i = 0; i < 16; ++i) {
        Uid changed = kVeltraneClassId;
        changed.bytes[i] ^= 0x01;
        EXPECT_FALSE(kVeltraneClassId.matches(changed.bytes.data())) << "byte " << i;
    }
    EXPECT_TRUE(kVeltraneClassId.matches(kVeltraneClassId.tuid()));
}

}  // namespace
}  // namespace veltrane::vst3
