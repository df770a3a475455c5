/*
 * Checks the connected sender and receiver that make_channel gives: order across threads, blocking
 * and non-blocking calls, timeouts, and what closing or dropping one end does to the other. The
 * capacity sets the case: 0 makes a send meet its receiver, a positive number queues that many
 * values. Tests that need a blocked peer start a thread, sleep so that it can reach its wait, act
 * from the other end, and join before both ends go out of scope.
 */
#include "core/channel/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversValuesInOrderAcrossThreads) {
    for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{7}, kUnboundedChannel}) {
        auto [sender, receiver] = make_channel<int>(capacity);
        // The init-capture makes an ordinary reference to the structured binding, whose direct
        // capture not every compiler accepts; no second sender is made.
        std::thread producer([&sender = sender] {
            for (int i = 0; i < 2000; ++i) ASSERT_TRUE(sender.send(i));
            sender.close();
        });
        // The loop ends when receive gives an empty optional, which takes the producer's close;
        // all 2000 values must come out before that.
        std::vector<int> got;
        while (auto value = receiver.receive()) got.push_back(*value);
        producer.join();
        ASSERT_EQ(got.size(), 2000u) << capacity;
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(got[i], i) << capacity;
    }
}

TEST(Channel, ARendezvousSendWaitsForTheReceiver) {
    auto [sender, receiver] = make_channel<std::string>(0);
    std::atomic<bool> sent{false};
    std::thread producer([&sender = sender, &sent] {
        EXPECT_TRUE(sender.send("ready"));
        sent = true;
    });
    // Gives the producer time to reach its blocking send. A slow start cannot fail the check
    // below, since `sent` is then still false too.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(sent.load());
    EXPECT_EQ(receiver.receive(), "ready");
    producer.join();
    EXPECT_TRUE(sent.load());
    // Capacity 0 has nowhere to queue a value, so with no receiver waiting the answer is Full
    // although the channel is open.
    EXPECT_EQ(sender.try_send("no one waits"), TrySend::Full);
}

TEST(Channel, TrySendReportsAFullOrClosedChannel) {
    auto [sender, receiver] = make_channel<int>(1);
    EXPECT_EQ(sender.try_send(1), TrySend::Sent);
    EXPECT_EQ(sender.try_send(2), TrySend::Full);
    EXPECT_EQ(receiver.try_receive(), 1);
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
    receiver.close();
    // The only slot is free again by now, so the refusal comes from the close and not from a lack
    // of room.
    EXPECT_EQ(sender.try_send(3), TrySend::Closed);
}

// Closing from either side wakes whoever waits on the other one.
TEST(Channel, CloseWakesBlockedSendersAndReceivers) {
    {
        auto [sender, receiver] = make_channel<int>(0);
        std::thread producer([&sender = sender] { EXPECT_FALSE(sender.send(1)); });
        std::this_thread::sleep_for(20ms);
        receiver.close();
        producer.join();
        EXPECT_EQ(receiver.try_receive(), std::nullopt) << "a rendezvous value not taken goes back";
    }
    {
        auto [sender, receiver] = make_channel<int>(1);
        ASSERT_TRUE(sender.send(1));
        // The first value fills the only slot, so this send has to wait until the close makes it
        // fail.
        std::thread producer([&sender = sender] { EXPECT_FALSE(sender.send(2)); });
        std::this_thread::sleep_for(20ms);
        receiver.close();
        producer.join();
    }
    {
        auto [sender, receiver] = make_channel<int>(1);
        std::thread consumer([&receiver = receiver] { EXPECT_EQ(receiver.receive(), std::nullopt); });
        std::this_thread::sleep_for(20ms);
        sender.close();
        consumer.join();
    }
}

TEST(Channel, DroppingTheLastSenderDisconnectsAfterTheQueuedValues) {
    auto [sender, receiver] = make_channel<int>(4);
    {
        Sender<int> second = sender;
        ASSERT_TRUE(second.send(1));
    }
    EXPECT_FALSE(receiver.closed()) << "one sender is still there";
    ASSERT_TRUE(sender.send(2));
    { Sender<int> gone = std::move(sender); }
    // `gone` was the last live sender. Both queued values still come out, even the one whose
    // sender was dropped first, and only the third receive reports the end.
    EXPECT_EQ(receiver.receive(), 1);
    EXPECT_EQ(receiver.receive(), 2);
    EXPECT_EQ(receiver.receive(), std::nullopt);
}

TEST(Channel, DroppingTheReceiverFailsLaterSends) {
    auto [sender, receiver] = make_channel<int>(4);
    { Receiver<int> gone = std::move(receiver); }
    // Four slots are free, so the failure comes from the missing receiver and not from a full
    // queue.
    EXPECT_FALSE(sender.send(1));
    EXPECT_TRUE(sender.closed());
}

TEST(Channel, ReceiveForTimesOutThenReceives) {
    auto [sender, receiver] = make_channel<int>(1);
    std::optional<int> value;
    EXPECT_EQ(receiver.receive_for(10ms, value), Receive::TimedOut);
    EXPECT_FALSE(value);
    ASSERT_TRUE(sender.send(5));
    EXPECT_EQ(receiver.receive_for(10ms, value), Receive::Received);
    EXPECT_EQ(value, 5);
    sender.close();
    value.reset();
    // Nothing arrives here either, but a closed channel must be told apart from one that merely
    // stayed empty for 10 ms.
    EXPECT_EQ(receiver.receive_for(10ms, value), Receive::Closed);
}

}  // namespace
}  // namespace veltrane
