// The processor's feed of the editor's display rings as a host drives it, 16 ms blocks at 48 kHz: a stopped
// transport's silence pauses the feed once the meters have settled, input or a playing transport wakes it on
// the next block, an editor that cannot be seen is not fed, and the frames the reels turn with advance only
// while the transport plays.
#include <gtest/gtest.h>

#include "plugin/component/editor_claim.h"
#include "plugin/tests/processing_fixture.h"

namespace veltrane::plugin {
namespace {

constexpr int kFeedRate = 48000;
constexpr int kFeedBlock = 768;
constexpr int kBlocksPerSecond = kFeedRate / kFeedBlock;

class DisplayFeedTest : public testing::InProcessComponent {
protected:
    void SetUp() override {
        testing::start_processing(processor(), as_component(), kFeedRate, kFeedBlock);
        ASSERT_TRUE(claim_);
    }

    enum class Input { signal, silence };
    enum class Transport { playing, stopped, unknown };

    // One host block; how many items it put into the three rings, which are then emptied as an editor would.
    std::uint64_t block(Input input, Transport transport) {
        if (input == Input::signal) {
            buffers_.fill_input(kFeedBlock, position_);
        } else {
            buffers_.silence_input(kFeedBlock);
        }
        if (transport == Transport::unknown) {
            buffers_.data.processContext = nullptr;
        } else {
            buffers_.transport(transport == Transport::playing);
        }
        buffers_.data.numSamples = kFeedBlock;
        EXPECT_EQ(processor().process(buffers_.data), vst3::kResultOk);
        position_ += kFeedBlock;
        AnalysisTaps& taps = *session().taps;
        std::uint64_t items = 0;
        const auto empty = [&](auto& ring) { items += ring.discard(ring.pushed_count() - ring.popped_count()); };
        empty(taps.frames);
        empty(taps.meters);
        empty(taps.traces);
        return items;
    }

    // Blocks until one fed nothing; how many that took, or -1 when the feed never paused in `seconds`.
    int blocks_until_quiet(Input input, Transport transport, int seconds) {
        for (int i = 0; i < seconds * kBlocksPerSecond; ++i) {
            if (block(input, transport) == 0) return i;
        }
        return -1;
    }

    // Items fed over `seconds` of blocks.
    std::uint64_t fed(Input input, Transport transport, int seconds) {
        std::uint64_t items = 0;
        for (int i = 0; i < seconds * kBlocksPerSecond; ++i) items += block(input, transport);
        return items;
    }

    std::uint64_t played() { return session().taps->played_frames.load(); }

    std::optional<EditorClaim> claim_ = claim_editor_slot(component_->session());
    testing::BlockBuffers buffers_{kFeedBlock};
    std::int64_t position_ = 0;
};

TEST_F(DisplayFeedTest, AStoppedTransportsSilencePausesTheFeedOnceTheMetersSettleAndInputWakesIt) {
    for (const Transport stopped : {Transport::stopped, Transport::unknown}) {
        ASSERT_GT(fed(Input::signal, Transport::playing, 2), 0u);
        const int quiet_after = blocks_until_quiet(Input::silence, stopped, 15);
        ASSERT_GE(quiet_after, 0) << "the feed never paused";
        // The peak meters fall 20·log10(e)/0.35 dB a second from about 0 dB to their floor.
        EXPECT_GT(quiet_after, 3 * kBlocksPerSecond) << "paused before the meters had fallen";
        EXPECT_EQ(fed(Input::silence, stopped, 3), 0u) << "stays paused";

        EXPECT_GT(block(Input::signal, stopped), 0u) << "input is fed on its first block";
        EXPECT_GT(block(Input::silence, stopped), 0u) << "and the meters fall again";
    }
}

TEST_F(DisplayFeedTest, AMeterResetWakesAPausedFeed) {
    ASSERT_GT(fed(Input::signal, Transport::playing, 1), 0u);
    ASSERT_GE(blocks_until_quiet(Input::silence, Transport::stopped, 15), 0);
    session().taps->loudness_reset_request.store(true);
    EXPECT_GT(block(Input::silence, Transport::stopped), 0u) << "the integrated loudness went back to its floor";
    EXPECT_GE(blocks_until_quiet(Input::silence, Transport::stopped, 2), 0);
}

TEST_F(DisplayFeedTest, APlayingTransportKeepsFeedingThroughSilenceAndAloneTurnsTheReels) {
    const std::uint64_t start = played();
    EXPECT_EQ(blocks_until_quiet(Input::silence, Transport::playing, 8), -1) << "the reels turn while it plays";
    EXPECT_EQ(played() - start, std::uint64_t{8} * kBlocksPerSecond * kFeedBlock);

    const std::uint64_t stopped_at = played();
    (void)fed(Input::signal, Transport::stopped, 1);
    EXPECT_EQ(played(), stopped_at) << "input through a stopped transport turns no reel";

    // Without a transport state, frames that carry input count as played.
    (void)fed(Input::silence, Transport::unknown, 1);
    EXPECT_EQ(played(), stopped_at);
    (void)fed(Input::signal, Transport::unknown, 1);
    EXPECT_EQ(played() - stopped_at, std::uint64_t{kBlocksPerSecond} * kFeedBlock);
}

TEST_F(DisplayFeedTest, AnEditorThatCannotBeSeenIsNotFed) {
    session().display_shown.store(0);
    EXPECT_EQ(fed(Input::signal, Transport::playing, 1), 0u);
    session().display_shown.store(1);
    EXPECT_GT(block(Input::silence, Transport::stopped), 0u) << "seen again: the meters show the present";

    claim_.reset();
    EXPECT_EQ(fed(Input::signal, Transport::playing, 1), 0u) << "no editor";
}

}  // namespace
}  // namespace veltrane::plugin
