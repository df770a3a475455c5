// The per-call guard: a failure inside gives the slot's fallback and never leaves the guard.
#include <gtest/gtest.h>

#include <new>

#include "base/check.h"
#include "plugin/breakable_lock.h"
#include "plugin/call_guard.h"
#include "plugin/vst3/facts.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;

// Runs guard_call over bodies that fail a check, throw or return normally, and compares what comes
// out with the fallback passed first. The bodies answer with status codes, doubles and a pointer,
// and one answers nothing and so has no fallback. The last test lets a body fail while it holds a
// BreakableLock.
struct View {};

TEST(CallGuardTest, FailedCheckGivesTheFallback) {
    const auto fails = [](auto answer) {
        // False for every value passed here, so the check fails whatever the type and the return
        // below only fixes the lambda's result type.
        VELTRANE_CHECK(answer != answer);
        return answer;
    };
    EXPECT_EQ(guard_call(kResultFalse, [&] { return fails(kResultOk); }), kResultFalse);
    EXPECT_EQ(guard_call(0.0, [&] { return fails(0.75); }), 0.0);
    View view;
    EXPECT_EQ(guard_call(static_cast<View*>(nullptr), [&] { return fails(&view); }), nullptr);
}

TEST(CallGuardTest, AnyExceptionGivesTheFallbackAndAnswersPassThrough) {
    EXPECT_EQ(guard_call(kResultFalse, []() -> tresult { throw std::bad_alloc(); }), kResultFalse);
    EXPECT_EQ(guard_call(kResultFalse, []() -> tresult { throw 7; }), kResultFalse);
    EXPECT_EQ(guard_call(kResultFalse, [] { return kInvalidArgument; }), kInvalidArgument);
    EXPECT_EQ(guard_call(0.0, [] { return 0.25; }), 0.25);

    int ran = 0;
    guard_call([&] {
        ++ran;
        // ran is already 1, so the check fails after the increment; reading 1 afterwards shows the
        // body ran once and was not tried again.
        VELTRANE_CHECK(ran == 0);
    });
    EXPECT_EQ(ran, 1);
}

TEST(CallGuardTest, LockHeldWhenTheBodyFailsIsBroken) {
    BreakableLock<int> lock(0);
    EXPECT_EQ(guard_call(kResultFalse,
                         [&] {
                             auto held = lock.lock();
                             *held = 1;
                             // The value was just set to 1, so this fails while held is still in
                             // scope.
                             VELTRANE_CHECK(*held == 0);
                             return kResultOk;
                         }),
              kResultFalse);
    EXPECT_TRUE(lock.broken());
    // Locking again must not end in kResultOk; an empty answer and a failure inside the guard both
    // come out as kResultFalse.
    EXPECT_EQ(guard_call(kResultFalse, [&] { return lock.lock() ? kResultOk : kResultFalse; }), kResultFalse);
}

}  // namespace
}  // namespace veltrane::plugin
