// The frame-surface host's descriptor: checked before it is copied.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugin/host/frame_surface_descriptor.h"

namespace veltrane::plugin {
namespace {

void present(std::uint64_t, const std::uint8_t*, std::uint32_t, std::uint32_t) {}
std::uint32_t read_events(std::uint64_t, SurfaceEvent*, std::uint32_t) { return 0; }
bool wait(std::uint64_t, std::uint32_t) { return true; }
void set_cursor(std::uint64_t, std::uint32_t) {}

FrameSurfaceDescriptor valid() { return {1, 48, 0x0123456789ABCDEFull, present, read_events, wait, set_cursor}; }

TEST(FrameSurfaceDescriptorTest, RefusesBadRecords) {
    const struct {
        const char* what;
        void (*spoil)(FrameSurfaceDescriptor&);
    } cases[] = {
        {"version 2", [](FrameSurfaceDescriptor& d) { d.version = 2; }},
        {"version 0", [](FrameSurfaceDescriptor& d) { d.version = 0; }},
        {"size 40", [](FrameSurfaceDescriptor& d) { d.size = 40; }},
        {"null present", [](FrameSurfaceDescriptor& d) { d.present = nullptr; }},
        {"null read events", [](FrameSurfaceDescriptor& d) { d.read_events = nullptr; }},
        {"null wait", [](FrameSurfaceDescriptor& d) { d.wait = nullptr; }},
        {"null set cursor", [](FrameSurfaceDescriptor& d) { d.set_cursor = nullptr; }},
    };
    for (const auto& c : cases) {
        FrameSurfaceDescriptor descriptor = valid();
        c.spoil(descriptor);
        EXPECT_FALSE(read_surface_descriptor(&descriptor)) << c.what;
    }
    EXPECT_FALSE(read_surface_descriptor(nullptr));
}

// A record that claims only 40 bytes is refused from its first 8: the bytes behind it are never read (the
// address sanitizer build would report a read past the 40).
TEST(FrameSurfaceDescriptorTest, ShortRecordIsReadNoFurtherThanItsHeader) {
    std::vector<std::uint8_t> record(40);
    const std::uint32_t header[2] = {1, 40};
    std::memcpy(record.data(), header, sizeof header);
    EXPECT_FALSE(read_surface_descriptor(record.data()));
}

TEST(FrameSurfaceDescriptorTest, CopiesTheFirst48BytesOfAValidRecord) {
    std::vector<std::uint8_t> record(64, 0xEE);  // a longer record from a newer host
    FrameSurfaceDescriptor descriptor = valid();
    descriptor.size = 64;
    std::memcpy(record.data(), &descriptor, sizeof descriptor);

    const std::optional<FrameSurfaceDescriptor> copy = read_surface_descriptor(record.data());
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::memcmp(&*copy, record.data(), 48), 0);
    EXPECT_EQ(copy->context, 0x0123456789ABCDEFull);
    EXPECT_EQ(copy->wait, &wait);
}

}  // namespace
}  // namespace veltrane::plugin
