// The presets worker as the window uses it: where it finds the library, the thread it starts, one request
// at a time with a wake after every reply, and shutdowns that never hang.

#include "engine/jobs/preset_worker.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "base/test_support/process_threads.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sets (or, with none, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals. The old value is copied before the change, since setenv or unsetenv may invalidate
    // what getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again, not left behind as an empty
        // string.
        if (previous_) ::setenv(name_, previous_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// Polls 2,000 times, 5 ms apart, so a worker that never answers costs 10 s and not a hang. On
// timeout it records the failure and returns a failed reply, which makes the caller's check of
// ok() end the test.
LibraryReply wait_for_reply(PresetWorker& worker) {
    for (int i = 0; i < 2000; ++i) {
        if (auto reply = worker.try_receive()) return std::move(*reply);
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "no reply within 10 s";
    return fail(FailureReport{});
}

class PresetWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/preset-worker-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        wake_.attach([this] { ++wakes_; });
    }
    void TearDown() override {
        // The callback counts into this fixture, and wakes_ is destroyed before wake_, so it is
        // detached while both still exist. Workers local to a test body are already gone by then.
        wake_.detach();
        fs::remove_all(root_);
    }

    fs::path root_;
    WakeHandle wake_;
    // Atomic because the wake can run on the worker's thread while the test reads the count.
    std::atomic<int> wakes_{0};
};

TEST_F(PresetWorkerTest, TheLibraryLivesUnderTheDataHomeAndIsCreatedByTheFirstChange) {
    ScopedEnv data("XDG_DATA_HOME", root_.string());
    const fs::path folder = root_ / "Ostrel Software" / "Veltrane" / "Presets";
    EXPECT_EQ(preset_library_folder().value(), folder);

    std::unique_ptr<PresetWorker> worker;
    ASSERT_TRUE(ensure_preset_worker(worker, wake_).ok());
    ASSERT_NE(worker, nullptr);
    PresetWorker* const first = worker.get();
    // The second call must find the worker in place and leave it alone; the thread count below
    // confirms that no second thread was started.
    ASSERT_TRUE(ensure_preset_worker(worker, wake_).ok());
    EXPECT_EQ(worker.get(), first) << "a running worker is kept";
    // The thread names itself as it starts; the system keeps the first 15 bytes.
    ASSERT_TRUE(test_support::wait_for_thread_named("Veltrane preset"));
    const auto names = test_support::process_thread_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Veltrane preset"), 1);

    ASSERT_EQ(worker->send(library_request::List{}, default_patch()), kSuccessCode);
    // Nothing has taken the first reply yet, so a second request must be refused rather than
    // queued.
    EXPECT_EQ(worker->send(library_request::List{}, default_patch()), code_of(EngineError::Busy))
        << "one request at a time";
    LibraryReply listed = wait_for_reply(*worker);
    ASSERT_TRUE(listed.ok());
    EXPECT_TRUE(listed->entries.empty());
    // Listing a library that does not exist gives an empty list and creates nothing, not even the
    // top folder. Only the save below does.
    EXPECT_FALSE(fs::exists(root_ / "Ostrel Software"));

    ASSERT_EQ(worker->send(library_request::Save{"Warm"}, default_patch()), kSuccessCode);
    LibraryReply saved = wait_for_reply(*worker);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved->entries.size(), 1u);
    // The file is named after the entry's id, not after the preset name "Warm".
    EXPECT_TRUE(fs::exists(folder / (uuid_text(saved->entries[0].id) + ".vtvoice")));
    EXPECT_GE(wakes_.load(), 2) << "a wake after every reply";
    EXPECT_FALSE(worker->try_receive().has_value()) << "nothing more without a request";
}

TEST_F(PresetWorkerTest, TheFolderComesFromHomeWhenTheDataHomeIsNotAbsoluteAndNeitherIsAnError) {
    {
        // A relative data home is skipped in favour of .local/share under the home directory, not
        // resolved against the working directory.
        ScopedEnv data("XDG_DATA_HOME", "relative/share");
        ScopedEnv home("HOME", root_.string());
        EXPECT_EQ(preset_library_folder().value(), root_ / ".local/share/Ostrel Software/Veltrane/Presets");
    }
    // With both variables unset there is no place for the library, so starting must fail before a
    // thread exists and leave the pointer null.
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const auto before = test_support::process_thread_count();
    std::unique_ptr<PresetWorker> worker;
    const auto started = ensure_preset_worker(worker, wake_);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().message, "data directory");
    EXPECT_EQ(worker, nullptr);
    EXPECT_EQ(test_support::process_thread_count(), before) << "no thread was started";
}

TEST_F(PresetWorkerTest, ARelativeFolderIsRefused) {
    const auto refused = spawn_preset_worker("Presets", wake_);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "preset directory");
}

TEST_F(PresetWorkerTest, DroppingTheHandleWithAReplyNobodyTookReturns) {
    auto worker = spawn_preset_worker(root_ / "Presets", wake_);
    ASSERT_TRUE(worker.ok());
    ASSERT_EQ((*worker)->send(library_request::Save{"Warm"}, default_patch()), kSuccessCode);
    // Gives the worker time to finish and post its reply, which then lies untaken when the handle
    // goes.
    std::this_thread::sleep_for(50ms);
    // The arrow reaches the unique_ptr inside the result, so this destroys the worker itself. The
    // test passes by returning at all.
    worker->reset();
}

TEST_F(PresetWorkerTest, TheLoopEndsWhenEitherChannelCloses) {
    const fs::path folder = root_ / "Presets";
    {
        // Blocked on a full reply channel: closing the reply side frees it.
        auto [request_sender, request_receiver] = make_channel<PresetMessage>(1);
        auto [reply_sender, reply_receiver] = make_channel<LibraryReply>(1);
        // The thread owns the worker's ends of both channels, while folder and the fixture are
        // captured by reference, so the thread must be joined before the scope ends.
        std::thread loop([&, requests = std::move(request_receiver), replies = std::move(reply_sender)]() mutable {
            run_preset_worker(requests, replies, folder, wake_);
        });
        ASSERT_TRUE(request_sender.send({library_request::List{}, default_patch()}));
        ASSERT_TRUE(request_sender.send({library_request::List{}, default_patch()}));
        // With one slot per channel, this send can finish only after the worker has taken the
        // second request. The first reply fills the reply slot, the second has nowhere to go, and
        // the third request is still queued when the reply side closes.
        ASSERT_TRUE(request_sender.send({library_request::List{}, default_patch()}));  // the second reply waits
        reply_receiver.close();
        loop.join();
    }
    {
        auto [request_sender, request_receiver] = make_channel<PresetMessage>(1);
        auto [reply_sender, reply_receiver] = make_channel<LibraryReply>(1);
        std::thread loop([&, requests = std::move(request_receiver), replies = std::move(reply_sender)]() mutable {
            run_preset_worker(requests, replies, folder, wake_);
        });
        // Here the worker waits on an empty request channel. Closing it must end the loop without
        // a reply being made up.
        request_sender.close();
        loop.join();
        EXPECT_FALSE(reply_receiver.try_receive().has_value());
    }
}

}  // namespace
}  // namespace veltrane
