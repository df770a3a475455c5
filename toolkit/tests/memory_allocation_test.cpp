// Widgets read context memory many times a frame (the kit reads its theme at the start of nearly every
// widget): a read that finds its entry must not allocate.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/test_support/allocation_counter.h"
#include "toolkit/memory/memory.h"

namespace veltrane::toolkit {
namespace {

// A plain record of the size of a theme: colours and flags.
struct ThemeLike {
    std::array<uint32_t, 14> colours{};
    bool dark = true;
};

TEST(MemoryReads, AHitAllocatesNothing) {
    Memory memory;
    const WidgetId theme = WidgetId::from_text("lumbra-theme");
    const WidgetId zoom = WidgetId::from_text("lumbra.shell.content-zoom");
    memory.write(theme, ThemeLike{});
    memory.write_persisted(zoom, std::pair<float, float>{1.0f, 0.9f});
    for (int i = 0; i < 100; ++i) memory.write<int>(WidgetId::from_number(static_cast<uint64_t>(i)), i);

    const test_support::AllocationCounter counter;
    long sum = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += memory.read<ThemeLike>(theme)->dark ? 1 : 0;
        sum += memory.find<ThemeLike>(theme) != nullptr ? 1 : 0;
        sum += memory.read_or_default<int>(WidgetId::from_number(static_cast<uint64_t>(i % 100)));
        sum += memory.read_persisted<std::pair<float, float>>(zoom)->first > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace veltrane::toolkit
