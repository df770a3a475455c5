// Real-time priority for an ordinary account, against a stand-in RealtimeKit on a private system bus: the
// bus is asked only when the system refuses, for the calling thread at the level we want within the
// service's limit, after capping the process's real-time CPU time; every refusal is kept with its reason.

#include "platform/desktop/realtime_kit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "base/test_support/scoped_variable.h"
#include "platform/desktop/tests/fake_realtime_kit.h"
#include "platform/desktop/tests/private_session_bus.h"

namespace veltrane {
namespace {

int grant_directly() { return 0; }
int refuse_directly() { return EPERM; }

// Runs the promotion on a thread of its own, as a device's callback thread would, and answers its kernel id.
pid_t promote_on_a_fresh_thread(int (*direct)(), PriorityRefusal& refusal, bool expect_granted) {
    pid_t id = 0;
    std::thread audio([&] {
        id = gettid();
        EXPECT_EQ(promote_audio_thread_with(direct, refusal), expect_granted);
    });
    audio.join();
    return id;
}

class RealtimeKitPromotion : public ::testing::Test {
protected:
    test::PrivateSessionBus system_bus_{{}, "DBUS_SYSTEM_BUS_ADDRESS"};
    PriorityRefusal refusal_;
};

TEST_F(RealtimeKitPromotion, ADirectGrantAsksNoBus) {
    test::FakeRealtimeKit kit({});
    promote_on_a_fresh_thread(grant_directly, refusal_, true);
    EXPECT_TRUE(kit.calls().empty());
    EXPECT_EQ(kit.property_reads(), 0);
    EXPECT_FALSE(refusal_.take().has_value());
}

TEST_F(RealtimeKitPromotion, ADirectRefusalAsksTheServiceForTheCallingThreadWithinItsLimits) {
    // A limit far above anything a test thread runs, so capping it leaves the test process unharmed.
    const int64_t cpu_time_cap = int64_t{1} << 40;
    test::FakeRealtimeKit kit({.max_realtime_priority = 20, .rttime_usec_max = cpu_time_cap});
    const pid_t audio = promote_on_a_fresh_thread(refuse_directly, refusal_, true);
    ASSERT_EQ(kit.calls().size(), 1u);
    EXPECT_EQ(kit.calls()[0].thread, static_cast<uint64_t>(audio));
    EXPECT_NE(kit.calls()[0].thread, static_cast<uint64_t>(gettid())) << "the audio thread, not the process";
    EXPECT_EQ(kit.calls()[0].priority, static_cast<uint32_t>(audio_realtime_level()));
    rlimit cpu_time{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &cpu_time), 0);
    EXPECT_LE(cpu_time.rlim_max, static_cast<rlim_t>(cpu_time_cap));
    EXPECT_LE(cpu_time.rlim_cur, cpu_time.rlim_max);
    EXPECT_FALSE(refusal_.take().has_value());
}

TEST_F(RealtimeKitPromotion, TheLevelAskedForIsLoweredToTheServicesHighest) {
    // Any level above 1 would be lowered; at 1 (the lowest FIFO level) the service's limit of 1 keeps it.
    test::FakeRealtimeKit kit({.max_realtime_priority = 1, .rttime_usec_max = int64_t{1} << 40});
    ASSERT_TRUE(make_thread_realtime_through_realtime_kit(gettid(), 50).ok());
    ASSERT_EQ(kit.calls().size(), 1u);
    EXPECT_EQ(kit.calls()[0].priority, 1u);
}

TEST_F(RealtimeKitPromotion, WhenBothRefuseTheReasonIsKeptAndToldOnce) {
    const struct {
        const char* name;
        bool service;
        std::optional<std::string> service_refusal;
        const char* reason;
    } rows[] = {
        {"no service", false, std::nullopt, "not permitted and no RealtimeKit service"},
        {"service refuses", true, "Operation not permitted", "not permitted and RealtimeKit refused: Operation not permitted"},
    };
    for (const auto& row : rows) {
        PriorityRefusal refusal;
        std::optional<test::FakeRealtimeKit> kit;
        if (row.service) kit.emplace(test::RealtimeKitScript{.rttime_usec_max = int64_t{1} << 40,
                                                              .refusal = row.service_refusal});
        promote_on_a_fresh_thread(refuse_directly, refusal, false);
        EXPECT_EQ(refusal.take(), std::optional<std::string>(row.reason)) << row.name;
        EXPECT_FALSE(refusal.take().has_value()) << row.name << ": told once";
    }
}

TEST(RealtimeKitWithoutSystemBus, NoSystemBusIsNoService) {
    test::ScopedVariable nowhere("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/veltrane-system-bus");
    auto granted = make_thread_realtime_through_realtime_kit(gettid(), 1);
    ASSERT_FALSE(granted.ok());
    EXPECT_EQ(granted.error(), "no RealtimeKit service");
}

TEST(PriorityRefusalRecord, KeepsTheFirstReasonAndHandsItOutOnce) {
    PriorityRefusal refusal;
    EXPECT_FALSE(refusal.take().has_value());
    refusal.record(std::string(400, 'x'));  // longer than the record holds: cut, never overrun
    refusal.record("later");
    const std::optional<std::string> first = refusal.take();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, std::string(first->size(), 'x'));
    EXPECT_GT(first->size(), 100u);
    EXPECT_FALSE(refusal.take().has_value());
    refusal.record("after it was told");
    EXPECT_FALSE(refusal.take().has_value()) << "the process tells once";
}

}  // namespace
}  // namespace veltrane
