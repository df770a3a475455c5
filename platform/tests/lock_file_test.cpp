/*
 * Checks the exclusive lock file against a second holder in the same process, against another
 * process, and with a caller that waits. try_lock_file answers at once with Held when the lock is
 * taken, while lock_file blocks until it is free. A holder keeps the lock as long as its result
 * object lives, so the tests release it by ending a scope or resetting an optional. Both calls
 * report CannotOpen when the folder is missing.
 */
#include "platform/files/lock_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lock-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        path_ = (folder_ / ".library.lock").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::string path_;
};

TEST_F(LockFileTest, TwoHoldersInOneProcessConflictUntilTheFirstLetsGo) {
    {
        auto first = try_lock_file(path_);
        ASSERT_TRUE(first.ok());
        EXPECT_EQ((fs::status(path_).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
        auto second = try_lock_file(path_);
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(second.error().failure, LockFailure::Held);

        // Closing an unrelated descriptor of the same file keeps the lock (an fcntl lock would be gone).
        ::close(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_FALSE(try_lock_file(path_).ok());
    }
    // The first holder went with its scope, so the same path can be locked again.
    EXPECT_TRUE(try_lock_file(path_).ok());
    EXPECT_TRUE(fs::exists(path_)) << "the lock file stays";
}

TEST_F(LockFileTest, AnotherProcessHoldingTheLockRefusesItUntilItExits) {
    // The child reports over ready whether it got the lock, then blocks on release; this fixes the
    // order of events without sleeping.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The child calls flock itself, so the test also shows that try_lock_file respects a lock
        // taken outside the library.
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        char done;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    auto refused = try_lock_file(path_);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().failure, LockFailure::Held);

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    // The child lets go only by exiting, so it must be collected before the lock is tried again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    EXPECT_TRUE(try_lock_file(path_).ok());
}

TEST_F(LockFileTest, AFolderThatDoesNotExistCannotHoldTheLockFile) {
    auto missing = try_lock_file((folder_ / "missing" / ".library.lock").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().failure, LockFailure::CannotOpen);
    EXPECT_EQ(missing.error().error.kind, IoErrorKind::NotFound);
}

TEST_F(LockFileTest, WaitingLockIsGrantedOnlyWhenTheHolderLetsGo) {
    // The optional lets the test drop the lock at a chosen moment with reset.
    std::optional<Result<ExclusiveLockFile, LockFileError>> holder(try_lock_file(path_));
    ASSERT_TRUE(holder->ok());
    std::atomic<bool> granted{false};
    std::thread waiter([&] {
        auto second = lock_file(path_);  // a second description in the same process
        granted.store(second.ok());
    });
    // Time for the waiter to reach lock_file; one that did not block would normally have set
    // granted by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(granted.load()) << "the lock was granted while held";
    // Must come before the join: the waiter blocks until the lock is free, so joining first would
    // never return.
    holder.reset();
    waiter.join();
    EXPECT_TRUE(granted.load());
}

TEST_F(LockFileTest, WaitingLockReportsAFolderThatDoesNotExist) {
    auto missing = lock_file((folder_ / "missing" / "updates.lock").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().failure, LockFailure::CannotOpen);
    EXPECT_EQ(missing.error().error.kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace veltrane
