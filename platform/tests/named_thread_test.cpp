/*
 * Starts a named thread and compares, from inside it, the full name the library keeps with the
 * shortened one the system holds.
 */
#include "platform/threads/named_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace veltrane {
namespace {

TEST(NamedThread, KeepsTheFullNameAndGivesTheSystemItsFirst15Bytes) {
    std::string inside, system;
    auto thread = spawn_named_thread("audio-core output worker", [&] {
        inside = current_thread_name();
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        system = buffer;
    });
    ASSERT_TRUE(thread.ok());
    thread->join();
    EXPECT_EQ(inside, "audio-core output worker");
    // Linux keeps 16 bytes with the closing zero, so 15 of these 24 remain.
    EXPECT_EQ(system, "audio-core outp");
    EXPECT_EQ(current_thread_name(), "");
}

}  // namespace
}  // namespace veltrane
