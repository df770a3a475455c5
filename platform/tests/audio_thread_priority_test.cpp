#include "platform/threads/audio_thread_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace veltrane {
namespace {

// Whether the promotion is granted depends on the machine's rights; either way the thread's own record must
// match what the system did, and a promoted thread runs FIFO.
TEST(AudioThreadPriority, ThePromotionRecordMatchesTheSchedulingPolicy) {
    std::thread audio([] {
        EXPECT_FALSE(audio_thread_promoted());
        raise_audio_thread_priority(256, 48000);
        int policy = 0;
        sched_param parameters{};
        pthread_getschedparam(pthread_self(), &policy, &parameters);
        EXPECT_EQ(audio_thread_promoted(), policy == SCHED_FIFO);
        raise_audio_thread_priority(256, 48000);  // asks no more once promoted
    });
    audio.join();
    EXPECT_FALSE(audio_thread_promoted()) << "the record belongs to the thread";
}

}  // namespace
}  // namespace veltrane
