#include "core/channel/settings_mailbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace veltrane {
namespace {

// A value that counts how many instances are alive, so every box is seen freed exactly once.
struct Counted {
    static inline int alive = 0;
    int value = 0;
    explicit Counted(int v) : value(v) { ++alive; }
    Counted(const Counted& other) : value(other.value) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

class SettingsMailboxTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    void TearDown() override { EXPECT_EQ(Counted::alive, 0); }
    static std::unique_ptr<Counted> box(int v) { return std::make_unique<Counted>(v); }
};

TEST_F(SettingsMailboxTest, NewestPublicationWins) {
    auto [writer, reader] = create_settings_mailbox<Counted>(4);
    writer.swap_in(box(1));
    writer.swap_in(box(2));  // the untaken first box is freed here
    EXPECT_EQ(Counted::alive, 1);
    Counted received(0);
    ASSERT_TRUE(reader.receive(received));
    EXPECT_EQ(received.value, 2);
    EXPECT_FALSE(reader.receive(received));
    writer.free_returned();
    EXPECT_EQ(Counted::alive, 1);  // only `received`
}

// Five boxes taken and handed back only afterwards: four fill the return ring, the fifth is held.
template <typename Writer, typename Reader>
void fill_return_ring_and_hold_one(Writer& writer, Reader& reader) {
    Counted* taken[5];
    for (int i = 0; i < 5; ++i) {
        writer.swap_in(std::make_unique<Counted>(i));
        taken[i] = reader.take();
        ASSERT_NE(taken[i], nullptr);
    }
    for (Counted* box : taken) reader.hand_back(box);
}

TEST_F(SettingsMailboxTest, ReaderThatCannotReturnTakesNothingUntilTheRingDrains) {
    auto [writer, reader] = create_settings_mailbox<Counted>(4);
    writer.swap_in(box(0));
    Counted* first = reader.take();
    writer.swap_in(box(42));  // waits in the slot
    Counted* taken[4];
    for (Counted*& t : taken) t = new Counted(-1);
    for (Counted* t : taken) reader.hand_back(t);  // ring full
    reader.hand_back(first);                        // refused: held
    EXPECT_EQ(reader.take(), nullptr);              // cannot hand back, so the slot is left alone
    EXPECT_EQ(reader.take(), nullptr);
    writer.free_returned();
    Counted received(0);
    ASSERT_TRUE(reader.receive(received));  // held box goes back first, then 42 arrives
    EXPECT_EQ(received.value, 42);
    writer.free_returned();
}

TEST_F(SettingsMailboxTest, DroppingTheReaderReturnsOrFreesItsHeldBox) {
    auto [writer, reader] = create_settings_mailbox<Counted>(4);
    fill_return_ring_and_hold_one(writer, reader);
    {
        SettingsMailboxReader<Counted> dropped(std::move(reader));
    }  // the ring is full: the dropping thread frees the held box
    EXPECT_EQ(Counted::alive, 4);
    writer.free_returned();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SettingsMailboxTest, DroppingEverythingFreesEachBoxOnce) {
    {
        auto [writer, reader] = create_settings_mailbox<Counted>(4);
        writer.swap_in(box(1));
        Counted* taken = reader.take();
        reader.hand_back(taken);  // in the return ring
        writer.swap_in(box(2));   // frees box 1, box 2 in the slot
        Counted* second = reader.take();
        reader.hand_back(second);
        writer.swap_in(box(3));  // frees 2; 3 stays in the slot
    }
    EXPECT_EQ(Counted::alive, 0);
    {
        auto [writer, reader] = create_settings_mailbox<Counted>(4);
        fill_return_ring_and_hold_one(writer, reader);
        writer.swap_in(nullptr);  // drains the ring
        fill_return_ring_and_hold_one(writer, reader);
        writer.swap_in(box(9));   // boxes in the ring, one held, one in the slot
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace veltrane
