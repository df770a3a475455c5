/*
 * Pins down what happens when a body asks for its pass to be discarded and is run again within the
 * same frame. Input events reach the first pass only, while memory and the merged platform output
 * carry over, and shapes and access records come from the last pass. Bodies use pass_index to act
 * once per frame and will_discard to learn whether the current pass will be thrown away. The later
 * tests build on these signals to show that clicks and queued actions take effect exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

using testing::Harness;

const WidgetId kFlag = WidgetId::from_text("flag");
const WidgetId kSeen = WidgetId::from_text("seen");

// What the body saw in one pass.
struct PassView {
    uint32_t pass_index;
    uint64_t cumulative;
    uint64_t frame;
    size_t events;
    double time;
    bool primary_down;
    bool primary_pressed;
    std::optional<Vec2> pointer;
};

TEST(Passes, ADiscardRerunsTheBodyOnceWithoutEventsAndWithKeptMemory) {
    Harness harness;
    std::vector<PassView> views;
    const auto result = harness.run({testing::move_to({10, 20}), testing::button_down({10, 20}), testing::press(Key::A)},
                                    [&](Context& ctx) {
        const InputState& in = ctx.input();
        // Copies the values out during the pass, because the checks run after both passes have
        // finished and compare the two snapshots.
        views.push_back({ctx.pass_index(), ctx.cumulative_pass_number(), ctx.frame_number(), in.events().size(),
                         in.time(), in.pointer().button_down(PointerButton::Primary), in.pointer().primary_pressed(),
                         in.pointer().latest_pos});
        // Counts passes through memory: the second pass reads the 1 left by the first and stores
        // 2.
        ctx.memory().write<int>(kSeen, ctx.memory().read_or_default<int>(kSeen) + 1);
        AccessNode node;
        node.id = kFlag;
        node.role = AccessRole::Button;
        node.label = "pass " + std::to_string(ctx.pass_index());
        ctx.describe(node);
        AccessEvent clicked;
        clicked.id = kFlag;
        clicked.label = node.label;
        ctx.report(clicked);
        ctx.output().copied_text += "copy" + std::to_string(ctx.pass_index());
        // The command is sent in the first pass and the cursor is set in the second, so finding
        // both in the result shows that the merge keeps output from either pass.
        if (ctx.pass_index() == 0) ctx.send_viewport_command(viewport_command::BeginMove{});
        else ctx.output().cursor = CursorIcon::PointingHand;
        if (ctx.pass_index() == 0) {
            ctx.request_discard("align menu row widths");
            // The request takes effect at once within the pass, since a further pass is still
            // allowed. In the second pass nothing asks, so the answer is false.
            EXPECT_TRUE(ctx.will_discard());
        } else {
            EXPECT_FALSE(ctx.will_discard());
        }
    });

    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(result.passes, 2u);
    EXPECT_EQ(result.discard_reasons(), std::vector<std::string>{"align menu row widths"});
    EXPECT_EQ(views[0].events, 3u);
    EXPECT_EQ(views[1].events, 0u) << "the discarded pass received the events";
    EXPECT_EQ(views[1].pass_index, 1u);
    EXPECT_EQ(views[1].cumulative, views[0].cumulative + 1);
    EXPECT_EQ(views[1].frame, views[0].frame);
    EXPECT_EQ(views[1].time, views[0].time);
    EXPECT_TRUE(views[1].primary_down) << "held buttons carry over";
    EXPECT_TRUE(views[0].primary_pressed);
    EXPECT_FALSE(views[1].primary_pressed) << "a press is an event of the discarded pass";
    EXPECT_EQ(views[1].pointer, views[0].pointer);
    EXPECT_EQ(result.memory->read<int>(kSeen), 2) << "the extra pass keeps what the discarded one wrote";
    ASSERT_EQ(result.access.nodes.size(), 1u) << "records of the discarded pass are dropped";
    EXPECT_EQ(result.access.nodes[0].label, "pass 1");
    ASSERT_EQ(result.access.events.size(), 1u);
    EXPECT_EQ(result.access.events[0].label, "pass 1");
    EXPECT_EQ(result.platform.copied_text, "copy0copy1") << "platform output of both passes is merged";
    ASSERT_EQ(result.platform.commands.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<viewport_command::BeginMove>(result.platform.commands[0]));
    EXPECT_EQ(result.platform.cursor, CursorIcon::PointingHand);
}

TEST(Passes, ADiscardInTheLastPassIsRecordedButIgnored) {
    // One row per pass limit and request pattern. In an expected DiscardRequest the number is the
    // pass that asked, and the flag tells whether the request led to another pass.
    struct Case {
        const char* what;
        uint32_t max_passes;
        bool discard_every_pass;
        uint32_t expected_passes;
        std::vector<DiscardRequest> expected;
    };
    const Case cases[] = {
        {"every pass asks", 2, true, 2,
         {{"measure the newly hovered menu", 0, true}, {"measure the newly hovered menu", 1, false}}},
        {"one pass allowed", 1, true, 1, {{"measure the newly hovered menu", 0, false}}},
        {"no request", 2, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextOptions options;
        options.max_passes = c.max_passes;
        Harness harness(options);
        std::vector<bool> will_discard;
        const auto result = harness.run([&](Context& ctx) {
            // With a limit of 2, the request in pass 0 is honoured and the one in pass 1 is only
            // recorded, so exactly two passes run.
            if (c.discard_every_pass) ctx.request_discard("measure the newly hovered menu");
            will_discard.push_back(ctx.will_discard());
            EXPECT_EQ(ctx.max_passes(), c.max_passes);
            EXPECT_EQ(ctx.completed_passes(), ctx.pass_index());
        });
        EXPECT_EQ(result.passes, c.expected_passes);
        EXPECT_EQ(result.discards, c.expected);
        EXPECT_EQ(will_discard.size(), c.expected_passes);
        EXPECT_FALSE(will_discard.back()) << "the last pass is never discarded";
    }
}

TEST(Passes, AClickFlipsAFlagOnceInAFrameWhoseFirstPassIsDiscarded) {
    Harness harness;
    const auto body = [](Context& ctx) {
        // The release is an event, so the second pass does not see it and cannot flip the flag
        // back. The flag itself survives the discard because it lives in memory.
        if (ctx.input().pointer().primary_released()) ctx.memory().write(kFlag, !ctx.memory().read_or_default<bool>(kFlag));
        if (ctx.pass_index() == 0) ctx.request_discard("measure startup dialog before presenting the workspace");
    };
    harness.run(testing::click({5, 5}), body);
    EXPECT_EQ(harness.memory().read<bool>(kFlag), true);
    // A second click flips the stored value again, which shows that the flag persists across
    // frames as well as passes.
    harness.run(testing::click({5, 5}), body);
    EXPECT_EQ(harness.memory().read<bool>(kFlag), false);
}

// The application collects actions while it draws and runs them after the frame's last pass: the
// toolkit's first-pass and will-discard signals are enough for an action pushed in a discarded pass to
// run exactly once.
TEST(Passes, AnActionPushedInADiscardedPassRunsOnceOnTheLastPass) {
    Harness harness;
    const WidgetId pending = WidgetId::from_text("pending-actions");
    std::vector<std::string> executed;
    const auto body = [&](Context& ctx) {
        // Starts each frame with an empty list, but only in the first pass; resetting it in the
        // second would lose the action pushed before the discard. It must also come before the
        // lookup below, which dereferences the entry without a null check.
        if (ctx.pass_index() == 0) ctx.memory().write(pending, std::vector<std::string>{});
        auto& list = *ctx.memory().find_mut<std::vector<std::string>>(pending);
        if (ctx.input().pointer().primary_released() && list.empty()) list.push_back("save");
        // The request has to precede the will_discard test. Otherwise the first pass would run the
        // list and clear it before being discarded.
        if (ctx.pass_index() == 0) ctx.request_discard("measure");
        // Pass 0 leaves "save" in the list, and pass 1 sees no release but finds the action still
        // there, runs it and empties the list.
        if (!ctx.will_discard()) {
            executed.insert(executed.end(), list.begin(), list.end());
            list.clear();
        }
    };
    harness.run(testing::click({1, 1}), body);
    // A frame without input confirms that nothing is left over to run a second time.
    harness.run(body);
    EXPECT_EQ(executed, std::vector<std::string>{"save"});
}

TEST(Passes, CountersAcrossFrames) {
    Harness harness;
    std::vector<std::pair<uint64_t, uint64_t>> seen;  // (frame, cumulative pass)
    const auto body = [&](Context& ctx) {
        seen.emplace_back(ctx.frame_number(), ctx.cumulative_pass_number());
        // Only frame 1 takes two passes. Its number appears twice in the expected pairs, while the
        // cumulative count runs on from 0 to 3 without a reset.
        if (ctx.frame_number() == 1 && ctx.pass_index() == 0) ctx.request_discard("again");
    };
    for (int i = 0; i < 3; ++i) harness.run(body);
    const std::vector<std::pair<uint64_t, uint64_t>> expected{{0, 0}, {1, 1}, {1, 2}, {2, 3}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace veltrane::toolkit
