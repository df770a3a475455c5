/*
 * Checks which settings travel from the writer of a render link to its reader, and how the
 * transport they share hands over seek requests. The mailbox tests publish through the writer and
 * then receive on the reader, all on one thread, so they cover what gets delivered and not what
 * happens under concurrent access.
 */
#include "engine/playback/render_link.h"

#include <gtest/gtest.h>

#include "base/test_support/allocation_counter.h"

#include <limits>
#include <type_traits>

namespace veltrane {
namespace {

static_assert(std::is_trivially_copyable_v<RenderSettings>, "the audio thread copies settings out of their box");

TEST(RenderLink, StartsPlayingAtTheClampedStartWithNothingInTheMailbox) {
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.25f, 0.25f}};
    for (auto [start, playhead] : cases) {
        auto [writer, reader] = create_render_link(RenderSettings{}, start);
        EXPECT_EQ(reader.transport->playhead.load(), playhead);
        EXPECT_EQ(reader.transport->playing.load(), 1);
        EXPECT_FALSE(reader.transport->take_seek_request());
        EXPECT_EQ(reader.mailbox.take(), nullptr);
        // Comparing addresses shows that both ends use one TransportState, so a seek requested on
        // the writer's side reaches the reader.
        EXPECT_EQ(&writer.transport(), reader.transport.get());
    }
}

TEST(RenderLink, PublishesOnlyChanges) {
    RenderSettings settings;
    auto [writer, reader] = create_render_link(settings, 0.0f);
    publish_render_settings(writer, settings);
    EXPECT_EQ(reader.mailbox.take(), nullptr);

    RenderSettings louder = settings;
    louder.selection = Passage{0.2f, 0.4f, -14.0f};
    publish_render_settings(writer, louder);
    louder.selection->loudness = -13.0f;  // only the loudness changes
    publish_render_settings(writer, louder);
    // Nothing was received between the two publishes, so the newer settings replaced the older:
    // one receive yields −13 and the next finds the mailbox empty.
    RenderSettings received;
    ASSERT_TRUE(reader.mailbox.receive(received));
    EXPECT_EQ(received.selection->loudness, -13.0f);
    EXPECT_FALSE(reader.mailbox.receive(received));
}

TEST(RenderLink, UnchangedSettingsAllocateNothingAndLeaveTheSlotAlone) {
    RenderSettings settings;
    settings.selection = Passage{0.1f, 0.3f, -16.0f};
    auto [writer, reader] = create_render_link(settings, 0.0f);
    RenderSettings changed = settings;
    changed.repeat = 1;
    publish_render_settings(writer, changed);  // waits in the slot
    {
        // The counter starts after the first publish and covers just the ten repeats, which match
        // the settings still waiting in the slot.
        const test_support::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) publish_render_settings(writer, changed);
        EXPECT_EQ(counter.allocations(), 0u);
        EXPECT_EQ(counter.frees(), 0u);
    }
    RenderSettings received;
    ASSERT_TRUE(reader.mailbox.receive(received));
    EXPECT_EQ(received, changed);
    EXPECT_FALSE(reader.mailbox.receive(received));
}

// NaN is unequal even to itself, so a comparison by value cannot find these settings unchanged.
TEST(RenderLink, NaNInThePatchIsPublishedEveryTime) {
    RenderSettings broken;
    broken.patch.values[index_of(ParamId::Drive)] = std::numeric_limits<float>::quiet_NaN();
    auto [writer, reader] = create_render_link(broken, 0.0f);
    for (int i = 0; i < 3; ++i) {
        publish_render_settings(writer, broken);
        RenderSettings received;
        ASSERT_TRUE(reader.mailbox.receive(received)) << i;
    }
}

TEST(TransportState, LaterSeekReplacesAnEarlierOne) {
    TransportState transport;
    transport.request_seek(0.3f);
    transport.request_seek(1.4f);  // clamped
    EXPECT_EQ(transport.take_seek_request(), 1.0f);
    EXPECT_FALSE(transport.take_seek_request());
    // A NaN names no position, so the request leaves nothing to take.
    transport.request_seek(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(transport.take_seek_request());
}

}  // namespace
}  // namespace veltrane
