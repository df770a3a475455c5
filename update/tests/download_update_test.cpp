/*
 * Downloads installers from a local HTTPS server into a private cache folder and checks the
 * returned path or error text, the progress reports and what remains in the folder. Most tests
 * follow one path: serve a response, call download(), then compare the folder's names, where a
 * lone "download.lock" means that a failure cleaned up after itself. Others add a second thread or
 * a forked process to test cancelling, killing and locking. The file operations are swapped for
 * failing ones where a disk error is needed. Each test has its own folder and server, while the
 * certificates are shared by the suite.
 */
#include "update/release/download_update.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/lock_file.h"
#include "platform/files/testing/failing_file_ops.h"
#include "update/release/saved_installer.h"
#include "update/release/semantic_version.h"
#include "update/tests/download_fixture.h"

namespace veltrane::update {
namespace {

namespace fs = std::filesystem;
using namespace veltrane::update::testing;
using Clock = std::chrono::steady_clock;

// One progress call with its time of arrival, from which the gaps between reports are measured.
struct Report {
    std::uint64_t received;
    std::uint64_t total;
    Clock::time_point at;
};

// With `chunked` no length is declared; `close_after` cuts the connection after that many bytes of
// the body.
ScriptedResponse answer(int status, std::string body, bool chunked = false,
                        std::optional<std::size_t> close_after = std::nullopt) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.chunked = chunked;
    response.close_after = close_after;
    return response;
}

class DownloadingAnUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificates_ = new TestCertificates(); }
    static void TearDownTestSuite() {
        delete certificates_;
        certificates_ = nullptr;
    }

    // Records each report before passing it on, so a callback that blocks has already left its
    // entry. The interval is counted from the call, since last_report starts at the present
    // moment.
    Result<std::string, std::string> download(const DownloadProgress& progress = {}) {
        Clock::time_point last_report = Clock::now();
        const DownloadProgress record_reports = [&](std::uint64_t received, std::uint64_t total) {
            reports_.push_back({received, total, Clock::now()});
            if (progress) progress(received, total);
        };
        return download_update(f_.record_, "veltrane", record_reports, last_report, f_.client_);
    }

    // Only the final name and the lock file: no temporary file left behind.
    std::vector<std::string> folder_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(f_.folder())) names.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    static TestCertificates* certificates_;
    // Built anew for each test from certificates that SetUpTestSuite has already made.
    DownloadFixture f_{*certificates_};
    std::vector<Report> reports_;
};

TestCertificates* DownloadingAnUpdate::certificates_ = nullptr;

TEST_F(DownloadingAnUpdate, StreamsTheBodyIntoTheCacheUnderItsNameAndReportsAtMostEvery120ms) {
    ScriptedResponse chunked;
    chunked.body = f_.body_;
    chunked.chunked = true;  // no declared length: the size and digest still decide
    for (const bool without_length : {false, true}) {
        if (without_length) {
            // Without this the second pass would find the verified installer and send no request.
            fs::remove(f_.target());
            f_.serve(chunked);
        }
        reports_.clear();
        const auto path = download();
        ASSERT_TRUE(path.ok()) << path.error();
        EXPECT_EQ(*path, f_.target().string());
        EXPECT_EQ(file_text(*path), f_.body_);
        EXPECT_EQ(folder_names(), (std::vector<std::string>{"download.lock", f_.record_.file_name}));
        ASSERT_FALSE(reports_.empty());
        EXPECT_EQ(reports_.back().received, f_.record_.size);
        for (size_t i = 0; i < reports_.size(); ++i) {
            EXPECT_EQ(reports_[i].total, f_.record_.size);
            // The first report has no predecessor, and the last may come early because the full
            // size is reported whatever the time since the one before. With five reports, those at
            // index 1 to 3 are measured.
            if (i > 0 && i + 1 < reports_.size()) {
                EXPECT_GE(reports_[i].at - reports_[i - 1].at, kProgressInterval);
            }
        }
    }
    EXPECT_EQ(f_.server_.request_count(), 2u);
    EXPECT_EQ(f_.server_.requests()[0].method, "GET");
}

TEST_F(DownloadingAnUpdate, ADownloadWithinOneIntervalReportsOnceAtTheFullSize) {
    // A second fixture points the cache variable at its own folder; it ends before f_ does and so
    // hands back the folder of f_.
    DownloadFixture small(*certificates_, 1000);
    Clock::time_point last_report = Clock::now();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    const auto path = download_update(
        small.record_, "veltrane", [&](std::uint64_t received, std::uint64_t total) { seen.emplace_back(received, total); },
        last_report, small.client_);
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1000, 1000}}));
}

TEST_F(DownloadingAnUpdate, AVerifiedInstallerIsAnsweredWithoutARequestAndAnImpostorIsReplaced) {
    fs::create_directories(f_.folder());
    std::ofstream(f_.target(), std::ios::binary) << f_.body_;
    auto path = download();
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(f_.server_.request_count(), 0u);
    EXPECT_TRUE(reports_.empty());

    // The right length, another digest: fetched again, but a bad download leaves it alone.
    std::string impostor = f_.body_;
    // Flipping one bit keeps the length, so only the digest can tell the two files apart.
    impostor[1234] ^= 1;
    std::ofstream(f_.target(), std::ios::binary | std::ios::trunc) << impostor;
    // The server sends the same altered bytes, so the new download fails too, and the file already
    // under the final name must survive it.
    f_.serve(impostor);
    path = download();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), kDigestMismatchText);
    EXPECT_EQ(file_text(f_.target()), impostor);
    f_.serve(f_.body_);
    path = download();
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(file_text(f_.target()), f_.body_);
    // The impostor and the good body took one request each; the first call was answered from the
    // folder.
    EXPECT_EQ(f_.server_.request_count(), 2u);
}

TEST_F(DownloadingAnUpdate, AnswersThatDisagreeWithTheRecordLeaveNothingBehind) {
    struct Case {
        const char* what;
        ScriptedResponse response;
        std::string_view text;
    };
    const std::string& body = f_.body_;
    ScriptedResponse redirect = answer(302, "moved");
    redirect.headers = {{"location", "https://mirror.example/installer"}};
    std::string altered = body;
    altered.back() ^= 0x40;
    // The record says 300,000 bytes. A declared length of 300,001 or 299,999 is refused from the
    // headers, while the same excess without a length shows only as the bytes arrive. A body that
    // stops at 299,999 bytes ends in the digest text, whether or not a length was declared.
    const std::vector<Case> cases = {
        {"302 towards a mirror", redirect, kUnexpectedResponseText},
        {"404", answer(404, "not found"), kUnexpectedResponseText},
        {"declared length one more", answer(200, body + "x"), kUnexpectedResponseText},
        {"declared length one less", answer(200, body.substr(0, body.size() - 1)), kUnexpectedResponseText},
        {"one byte more, no length", answer(200, body + "x", true), kLargerThanRecordText},
        {"closed one byte short", answer(200, body, false, body.size() - 1), kDigestMismatchText},
        {"closed one byte short, no length", answer(200, body, true, body.size() - 1), kDigestMismatchText},
        {"last byte altered", answer(200, altered), kDigestMismatchText},
    };
    for (const Case& c : cases) {
        f_.serve(c.response);
        const auto path = download();
        ASSERT_FALSE(path.ok()) << c.what;
        EXPECT_EQ(path.error(), c.text) << c.what;
        // The lock file stays, but neither a partial file nor one under the final name may.
        EXPECT_EQ(folder_names(), std::vector<std::string>{"download.lock"}) << c.what;
    }
}

TEST_F(DownloadingAnUpdate, TheExcessIsRefusedAsSoonAsItArrives) {
    // A body far beyond the record whose server would go on for long: the refusal must not wait for its end.
    ScriptedResponse endless = answer(200, f_.body_ + installer_bytes(200'000), true);
    // The server stops at 320,000 of 500,000 bytes, so the excess has arrived but the end has not.
    endless.stall_after = f_.body_.size() + 20'000;
    f_.serve(endless);
    const Clock::time_point start = Clock::now();
    const auto path = download();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), kLargerThanRecordText);
    // The fixture's read limit is 10 seconds, so ending within 5 shows that the refusal did not
    // wait for it.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));  // the stall lasts until the client hangs up
    EXPECT_FALSE(fs::exists(f_.target()));
}

TEST_F(DownloadingAnUpdate, ATricklingServerIsCutOffOnceTheAverageStaysTooLowAndACancelEndsADownload) {
    // Ten bytes a second: always something, so only the average gives it away. A two-second window here.
    ScriptedResponse trickle = answer(200, f_.body_);
    // The first 1000 bytes come at once and then one every 100 ms. Over two seconds that is about
    // 1020 bytes, or 510 a second, which is below the minimum of 1024. The read limit does not
    // trip, because a byte keeps coming.
    trickle.stall_after = 1000;
    trickle.trickle_every = std::chrono::milliseconds(100);
    f_.serve(trickle);
    f_.client_.slow_window = std::chrono::seconds(2);
    const Clock::time_point start = Clock::now();
    auto path = download();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), kTooSlowText);
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(2)) << "not before a whole window";
    EXPECT_EQ(folder_names(), std::vector<std::string>{"download.lock"});

    // A person's cancel, from another thread, while the body trickles in.
    f_.client_.slow_window = std::chrono::minutes(10);
    std::atomic<bool> cancel{false};
    Clock::time_point last_report = Clock::now();
    // Set by the first progress report, so the cancel falls within a running transfer and not
    // before it.
    std::atomic<bool> receiving{false};
    std::thread canceller([&] {
        while (!receiving.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancel.store(true);
    });
    path = download_update(
        f_.record_, "veltrane", [&](std::uint64_t, std::uint64_t) { receiving.store(true); }, last_report, f_.client_,
        &cancel);
    receiving.store(true);  // lets the canceller end even when no report came
    canceller.join();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), kCancelledText);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"download.lock"});
}

TEST_F(DownloadingAnUpdate, AKilledDownloadLeavesNoTemporaryOnceTheNextOneRuns) {
    ScriptedResponse stalled = answer(200, f_.body_);
    // The child can write 100,000 bytes and then hangs, which leaves time to kill it in the middle
    // of the download.
    stalled.stall_after = 100'000;
    f_.serve(stalled);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors; otherwise it would remove the
    // folder its parent still uses.
    if (child == 0) {
        Clock::time_point child_report = Clock::now();
        (void)download_update(f_.record_, "veltrane", {}, child_report, f_.client_);
        ::_exit(0);
    }
    // Killed as a person's `kill -9` would, once its partial file holds what the server sent.
    const auto partial_written = [&] {
        // The child may not have made the folder yet. With an error code the iterator is then
        // simply empty instead of throwing, and the loop below tries again.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(f_.folder(), ignored)) {
            const std::string name = entry.path().filename();
            if (name.starts_with(".tmp") && entry.file_size(ignored) >= 100'000) return true;
        }
        return false;
    };
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (!partial_written() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, nothing more can change its partial file. SIGKILL gave it no
    // chance to clean up, so the file must still be there.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(partial_written()) << "the killed download had written its partial file";

    f_.serve(f_.body_);
    // This download has to get the lock the killed process held and clear away its leftover.
    const auto path = download();
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"download.lock", f_.record_.file_name}));
}

TEST_F(DownloadingAnUpdate, ADanglingLinkAsTheCacheFolderIsNamedInTheFailure) {
    fs::create_directories(f_.folder().parent_path());
    // The link's target does not exist, so the path is taken by something that is not a usable
    // folder.
    fs::create_symlink(f_.folder().parent_path() / "gone", f_.folder());
    const auto path = download();
    ASSERT_FALSE(path.ok());
    EXPECT_NE(path.error().find(f_.folder().string()), std::string::npos) << path.error();
    EXPECT_TRUE(fs::is_symlink(f_.folder())) << "left as it was";
}

TEST_F(DownloadingAnUpdate, OneDownloadAtATimeAcrossThreadsProcessesAndDescriptors) {
    std::mutex mutex;
    std::condition_variable changed;
    bool first_running = false;
    bool others_tried = false;
    Result<std::string, std::string> first = fail(std::string("not run"));
    // The first download stops inside its progress callback, with its lock still held, until the
    // other attempts are over. The wait gives up the mutex meanwhile, and later reports pass
    // straight through because others_tried stays true.
    std::thread first_thread([&] {
        first = download([&](std::uint64_t, std::uint64_t) {
            std::unique_lock lock(mutex);
            first_running = true;
            changed.notify_all();
            changed.wait(lock, [&] { return others_tried; });
        });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return first_running; });
    }
    Clock::time_point last_report = Clock::now();
    const auto second = download_update(f_.record_, "veltrane", {}, last_report, f_.client_);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), kDownloadBusyText);
    // A second open of the lock file in the same process must be refused too. A lock owned by the
    // process as a whole, as with POSIX record locks, would be granted again here.
    const auto descriptor = try_lock_file((f_.folder() / "download.lock").string());
    EXPECT_FALSE(descriptor.ok());
    // The child reports through its exit status: 0 if it was told that a download is running, 1
    // for any other outcome.
    const pid_t child = ::fork();
    if (child == 0) {
        Clock::time_point child_report = Clock::now();
        const auto other = download_update(f_.record_, "veltrane", {}, child_report, f_.client_);
        ::_exit(!other.ok() && other.error() == kDownloadBusyText ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        // Changed under the mutex, so the waiting callback cannot test the flag and fall asleep
        // between the change and the notification.
        std::lock_guard lock(mutex);
        others_tried = true;
    }
    changed.notify_all();
    // `first` is written by that thread, so it may be read only after the join.
    first_thread.join();
    ASSERT_TRUE(first.ok()) << first.error();  // the first went on to its end
    EXPECT_EQ(file_text(*first), f_.body_);
    EXPECT_TRUE(try_lock_file((f_.folder() / "download.lock").string()).ok());  // released at its end
}

TEST_F(DownloadingAnUpdate, FolderAndFileFailuresGiveTheSystemsText) {
    // The folder removed while the program runs: made again.
    ASSERT_TRUE(download().ok());
    // This takes the installer and the lock file along, so the next download has to create
    // everything again.
    fs::remove_all(f_.folder());
    ASSERT_TRUE(download().ok());
    // With a verified installer in place, the failing operations below would not be reached.
    fs::remove(f_.target());

    const std::vector<FileOps> failing = test_support::failing_file_ops();
    // The temporary file's name ends in six random characters, so this message is matched by
    // pattern and the others are compared whole.
    const std::regex write_text("Input/output error at path \"" + f_.folder().string() + "/\\.tmp[A-Za-z0-9]{6}\"");
    {
        // The replacement lasts until the end of the block, so the failures do not add up.
        ScopedFileOps ops(failing[0]);
        const auto path = download();
        ASSERT_FALSE(path.ok());
        EXPECT_TRUE(std::regex_match(path.error(), write_text)) << path.error();
    }
    {
        ScopedFileOps ops(failing[1]);
        const auto path = download();
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error(), "Input/output error");
    }
    {
        FileOps failing_rename = system_file_ops();
        failing_rename.rename = [](const char*, const char*) {
            // EXDEV is what rename gives across two file systems. By then the body is complete and
            // verified, so this tests the last step alone.
            errno = EXDEV;
            return -1;
        };
        ScopedFileOps ops(failing_rename);
        const auto path = download();
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error(), "failed to persist temporary file: Invalid cross-device link");
    }
    // After three failures at different steps, the temporary file is gone each time.
    EXPECT_EQ(folder_names(), std::vector<std::string>{"download.lock"});

    // A lock file that cannot be opened.
    fs::remove(f_.folder() / "download.lock");
    // A folder under the lock's name exists but cannot be opened for writing, which gives the
    // system's "Is a directory".
    fs::create_directory(f_.folder() / "download.lock");
    const auto path = download();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), "Is a directory");

    testing_environment::set("XDG_CACHE_HOME", std::nullopt);
    const auto saved_home = testing_environment::get("HOME");
    testing_environment::set("HOME", std::nullopt);
    const auto no_folder = download();
    // HOME is put back before the assertions, because a failing ASSERT leaves the test at once.
    // The fixture's destructor restores the cache variable.
    testing_environment::set("HOME", saved_home);
    ASSERT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.error(), "No user cache directory");
}

TEST_F(DownloadingAnUpdate, SavedInstallersAreCheckedAndRemovedByVersion) {
    fs::create_directories(f_.folder());
    const std::string target = f_.target().string();
    EXPECT_FALSE(verify_saved_installer(target, f_.record_));  // missing
    std::ofstream(target, std::ios::binary) << f_.body_;
    EXPECT_TRUE(verify_saved_installer(target, f_.record_));
    fs::create_symlink(target, f_.folder() / "link");
    EXPECT_TRUE(verify_saved_installer((f_.folder() / "link").string(), f_.record_));  // links are followed
    EXPECT_FALSE(verify_saved_installer(f_.folder().string(), f_.record_));          // a folder
    Download other_size = f_.record_;
    // The bytes on disk are unchanged; a record of 300,001 bytes against a file of 300,000 is
    // enough to refuse it.
    other_size.size += 1;
    EXPECT_FALSE(verify_saved_installer(target, other_size));

    const auto version = parse_semantic_version("1.2.3");
    ASSERT_TRUE(version);
    // Takes no path: the name is rebuilt from product, version and row, and here it comes to the
    // same file as the record's.
    remove_cached_installer("veltrane", *version, kLinuxReleaseRow);
    EXPECT_FALSE(fs::exists(target));
    remove_cached_installer("veltrane", *version, kLinuxReleaseRow);  // nothing left: ignored

    const auto pre_release = parse_semantic_version("2.0.0-rc.1+build.7");
    ASSERT_TRUE(pre_release);
    // The name in the cache keeps the pre-release and build parts, unlike the name
    // validate_release expects of a download, which has the three numbers alone.
    EXPECT_EQ(cached_installer_name("veltrane", *pre_release, kLinuxReleaseRow),
              "veltrane-2.0.0-rc.1+build.7-linux-x64.AppImage");
}

}  // namespace
}  // namespace veltrane::update
