/*
 * Checks how update preferences are read, changed and saved as JSON in the user's configuration
 * folder, beside a lock file that keeps savers apart. The fixture points XDG_CONFIG_HOME at a
 * fresh temporary folder; most tests seed updates.json there, load or save through the store, then
 * compare the returned values and the exact bytes on disk. The rule for when a check is due is
 * tested on plain values, without files. Other tests plant damaged or unusual files, hold the
 * lock, make file operations fail, or let two threads or processes save together.
 */
#include "update/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/test_support/hostile_files.h"
#include "platform/files/file_ops.h"
#include "platform/files/folders.h"
#include "platform/files/lock_file.h"
#include "platform/files/testing/failing_file_ops.h"
#include "update/tests/environment.h"

namespace veltrane::update {
namespace {

namespace fs = std::filesystem;

constexpr char kProduct[] = "veltrane";
// Bound for calls that might block on an odd file or a held lock; going past it fails the test
// instead of hanging the run.
constexpr std::chrono::seconds kPrefsDeadline{5};

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

namespace env = testing_environment;

// A private XDG_CONFIG_HOME for each test (it takes precedence over HOME); both are put back afterwards.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/update-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        folder_ = root_ / "ostrel-software" / kProduct;
        file_ = folder_ / "updates.json";
    }
    void TearDown() override {
        env::set("XDG_CONFIG_HOME", previous_config_);
        env::set("HOME", previous_home_);
        fs::remove_all(root_);
    }

    // Runs one change with a clock that stands still at now. The other changes leave last_check as
    // it was in these tests, so the default matters to RecordCheck alone.
    Result<SavedPrefs, std::string> save(const PrefsChange& change, std::uint64_t now = 1'000'000) {
        return save_update_prefs(kProduct, change, [now] { return now; });
    }
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        // The iterator gives no fixed order, so the names are sorted; a temporary file left behind
        // would show up as an extra name.
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_, folder_, file_;
    // Read while the fixture is constructed, which comes before SetUp changes the environment.
    const std::optional<std::string> previous_config_ = env::get("XDG_CONFIG_HOME");
    const std::optional<std::string> previous_home_ = env::get("HOME");
};

TEST_F(PrefsStoreTest, PathFollowsTheConfigurationFolder) {
    EXPECT_EQ(update_prefs_path(kProduct).value(), file_.string());
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(update_prefs_path(kProduct).value(), "/home/someone/.config/ostrel-software/veltrane/updates.json");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
    EXPECT_EQ(update_prefs_path(kProduct).value(), "/home/someone/.config/ostrel-software/veltrane/updates.json");
    ::unsetenv("HOME");
    ASSERT_FALSE(update_prefs_path(kProduct).ok());
    EXPECT_EQ(update_prefs_path(kProduct).error(), "No user configuration directory");
    EXPECT_EQ(save(SetAutomaticChecks{false}).error(), "No user configuration directory");
    EXPECT_EQ(load_update_prefs(kProduct, "0.1.1").error(), "No user configuration directory");
}

TEST_F(PrefsStoreTest, NoFileReadsAsDefaultsAndTheFirstSaveCreatesEverything) {
    const Result<LoadedPrefs, std::string> loaded = load_update_prefs(kProduct, "0.1.1");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->prefs, Prefs{});
    EXPECT_FALSE(loaded->installed);
    EXPECT_FALSE(fs::exists(root_ / "ostrel-software")) << "reading creates nothing";

    const Result<SavedPrefs, std::string> saved = save(SetAutomaticChecks{false});
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->prefs, (Prefs{false, 0, std::nullopt}));
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"updates.json", "updates.lock"}));
    EXPECT_EQ(read_text(file_), R"({"automatic":false,"last_check":0,"pending":null})");
    // The lock file stays behind, empty, once the save is over, so its presence alone does not
    // mean that somebody holds the lock.
    EXPECT_EQ(fs::file_size(folder_ / "updates.lock"), 0u);
}

TEST_F(PrefsStoreTest, EachChangeAppliesToTheFileAsItIsNow) {
    // Another key order and an unknown key are accepted; the save writes its own fixed order and
    // drops x.
    write_text(file_, R"({"pending":"0.3.0","last_check":5,"automatic":true,"x":[1]})");
    EXPECT_EQ(save(SetPending{"0.4.0"})->prefs, (Prefs{true, 5, "0.4.0"}));
    // A clear names the version it is meant for: 0.2.0 does not match the stored 0.4.0, so a newer
    // pending version survives a late request to clear an old one.
    EXPECT_EQ(save(ClearPending{"0.2.0"})->prefs, (Prefs{true, 5, "0.4.0"}));
    EXPECT_FALSE(save(ClearPending{"0.2.0"})->cleared);
    // Byte for byte: another spelling of the same version is another text.
    EXPECT_FALSE(save(ClearPending{"0.4.0+0"})->cleared);
    const Result<SavedPrefs, std::string> cleared = save(ClearPending{"0.4.0"});
    EXPECT_TRUE(cleared->cleared);
    EXPECT_EQ(cleared->prefs, (Prefs{true, 5, std::nullopt}));
    EXPECT_EQ(read_text(file_), R"({"automatic":true,"last_check":5,"pending":null})");

    // A change made behind our back (another copy) is the starting point of the next save.
    write_text(file_, R"({"automatic":true,"last_check":5,"pending":"0.3.0"})");
    EXPECT_EQ(save(SetAutomaticChecks{false})->prefs, (Prefs{false, 5, "0.3.0"}));
}

TEST_F(PrefsStoreTest, EverySaveRewritesTheFileEvenWithoutAChange) {
    // The same three fields may come as an array in field order. These are the defaults and the
    // clear finds nothing to match, yet the file is rewritten as an object.
    write_text(file_, R"([true,0,null])");
    EXPECT_EQ(save(ClearPending{"1.0.0"})->prefs, Prefs{});
    EXPECT_EQ(read_text(file_), R"({"automatic":true,"last_check":0,"pending":null})");
}

struct CheckCase {
    const char* name;
    Prefs stored;
    bool automatic_check;
    std::uint64_t now;
    bool proceed;
    std::uint64_t last_check_after;
};

TEST(RecordCheck, AutomaticChecksOncePerDayManualOnesAlways) {
    constexpr std::uint64_t t = 1'700'000'000;
    // An automatic check runs when the switch is on and either a full day of 86,400 seconds has
    // passed or the clock stands before last_check; without the second rule a last_check in the
    // future would block checks until that time came. A manual check runs regardless. last_check
    // moves to now exactly when the check proceeds: at t + 86'399 it stays t, one second later it
    // becomes t + 86'400.
    const CheckCase cases[] = {
        {"one second short of a day", {true, t, {}}, true, t + 86'399, false, t},
        {"a day later", {true, t, {}}, true, t + 86'400, true, t + 86'400},
        {"first check ever", {true, 0, {}}, true, t, true, t},
        {"clock went back", {true, t, {}}, true, t - 1, true, t - 1},
        {"automatic off, a week later", {false, t, {}}, true, t + 7 * 86'400, false, t},
        {"automatic off, clock went back", {false, t, {}}, true, t - 1, false, t},
        {"manual at once", {true, t, {}}, false, t, true, t},
        {"manual with automatic off", {false, t, {}}, false, t + 1, true, t + 1},
        {"manual, clock went back", {true, t, {}}, false, 3, true, 3},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedPrefs saved = apply_prefs_change(c.stored, RecordCheck{c.automatic_check}, c.now);
        EXPECT_EQ(saved.proceed, c.proceed);
        EXPECT_EQ(saved.prefs.last_check, c.last_check_after);
        EXPECT_EQ(saved.prefs.automatic, c.stored.automatic);
        EXPECT_EQ(saved.prefs.pending, c.stored.pending);
    }
}

TEST_F(PrefsStoreTest, RecordCheckReadsTheClockUnderTheLockAndStoresIt) {
    write_text(file_, R"({"automatic":true,"last_check":100,"pending":"0.2.0"})");
    // 100 + 86'399 is 86,499, one second early, so the file keeps 100; at 86,500 the check is due
    // and that time is stored.
    const Result<SavedPrefs, std::string> early = save(RecordCheck{true}, 100 + 86'399);
    EXPECT_FALSE(early->proceed);
    EXPECT_EQ(read_text(file_), R"({"automatic":true,"last_check":100,"pending":"0.2.0"})");
    const Result<SavedPrefs, std::string> due = save(RecordCheck{true}, 100 + 86'400);
    EXPECT_TRUE(due->proceed);
    EXPECT_EQ(read_text(file_), R"({"automatic":true,"last_check":86500,"pending":"0.2.0"})");
}

struct LoadCase {
    const char* pending;
    const char* running;
    bool installed;
};

TEST_F(PrefsStoreTest, LoadClearsAPendingVersionThatIsInstalled) {
    // A pending version counts as installed when it is not above the running one. A pre-release
    // sorts below its release, so 0.2.0-beta.1 is done once 0.2.0 runs. Build text takes part in
    // the order: 0.1.1+5 lies above 0.1.1, so it stays pending there, while 0.1.1 is done under
    // 0.1.1+5. Text that is no version, on either side, clears nothing.
    const LoadCase cases[] = {
        {"0.2.0", "0.1.1", false},     {"0.1.1", "0.1.1", true},        {"0.1.0", "0.1.1", true},
        {"0.2.0-beta.1", "0.2.0", true}, {"0.2.0", "0.2.0-beta.1", false}, {"abc", "0.1.1", false},
        {"0.1.0", "not a version", false}, {"0.1.1+5", "0.1.1", false},  {"0.1.1", "0.1.1+5", true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.pending) + " running " + c.running);
        const std::string stored = R"({"automatic":false,"last_check":7,"pending":")" + std::string(c.pending) + "\"}";
        write_text(file_, stored);
        const Result<LoadedPrefs, std::string> loaded = load_update_prefs(kProduct, c.running);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        if (c.installed) {
            EXPECT_EQ(loaded->installed, std::optional<std::string>(c.pending));
            EXPECT_EQ(loaded->prefs, (Prefs{false, 7, std::nullopt}));
            EXPECT_EQ(read_text(file_), R"({"automatic":false,"last_check":7,"pending":null})");
        } else {
            EXPECT_FALSE(loaded->installed);
            EXPECT_EQ(loaded->prefs, (Prefs{false, 7, c.pending}));
            EXPECT_EQ(read_text(file_), stored) << "nothing written";
        }
    }
}

TEST_F(PrefsStoreTest, DamagedFileFailsLoadAndEverySaveAndStaysAsItIs) {
    const std::string damaged = "{\"automatic\":true,\n\"last_check\":12,}";
    write_text(file_, damaged);
    const std::string message = "trailing comma at line 2 column 17";
    EXPECT_EQ(load_update_prefs(kProduct, "0.1.1").error(), message);
    // Each kind of change has to read the file first. Falling back to defaults here would
    // overwrite settings that could still be repaired by hand.
    for (const PrefsChange& change :
         {PrefsChange{SetAutomaticChecks{false}}, PrefsChange{RecordCheck{false}}, PrefsChange{ClearPending{"1.0.0"}},
          PrefsChange{SetPending{"1.0.0"}}}) {
        EXPECT_EQ(save(change).error(), message);
    }
    EXPECT_EQ(read_text(file_), damaged);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"updates.json", "updates.lock"}));

    fs::remove(file_);
    EXPECT_TRUE(save(SetAutomaticChecks{false}).ok());
}

TEST_F(PrefsStoreTest, ReadErrorsOtherThanAMissingFileAreReported) {
    fs::create_directories(file_);  // a folder where the file should be
    const Result<Prefs, std::string> read = read_update_prefs(file_.string());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Not a regular file: " + file_.string());
    fs::remove(file_);

    // One byte over the limit. The file is all spaces, but the error is about its size, not about
    // its JSON.
    write_text(file_, std::string(kMaxPrefsFileBytes + 1, ' '));
    EXPECT_EQ(read_update_prefs(file_.string()).error(), std::string(kPrefsTooLargeLead) + file_.string());
}

TEST_F(PrefsStoreTest, WhatIsNoSmallRegularFileFailsAtOnceAndIsLeftAsItWas) {
    for (const test::HostileFile kind : test::kHostileFiles) {
        for (const char* name : {"updates.json", "updates.lock"}) {
            SCOPED_TRACE(std::string(test::hostile_file_name(kind)) + " as " + name);
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            const fs::path path = folder_ / name;
            ASSERT_TRUE(test::make_hostile_file(path, kind));
            // When the lock file is the odd one, the pending 0.1.0 lies below the running 0.1.1,
            // so load has something to clear and must go for the lock too.
            if (path != file_) write_text(file_, R"({"automatic":true,"last_check":1,"pending":"0.1.0"})");
            const test::FileIdentity before = test::identify_file(path);

            Result<LoadedPrefs, std::string> loaded = fail(std::string());
            Result<SavedPrefs, std::string> saved = fail(std::string());
            ASSERT_TRUE(test::returns_within(kPrefsDeadline, [&] {
                loaded = load_update_prefs(kProduct, "0.1.1");
                saved = save(SetAutomaticChecks{false});
            }));
            if (path != file_ && kind == test::HostileFile::GigabyteFile) {
                // A large lock file is still a regular file to lock: nothing is read from it.
                EXPECT_TRUE(loaded.ok());
                EXPECT_TRUE(saved.ok());
            } else if (path == file_) {
                EXPECT_FALSE(saved.ok());
                ASSERT_FALSE(loaded.ok());
                const std::string expected = kind == test::HostileFile::GigabyteFile
                                                 ? std::string(kPrefsTooLargeLead) + file_.string()
                                                 : "Not a regular file: " + file_.string();
                EXPECT_EQ(loaded.error(), expected);
            } else {
                // The installed version could not be cleared: the lock's failure is reported.
                EXPECT_FALSE(loaded.ok());
                EXPECT_FALSE(saved.ok());
            }
            EXPECT_EQ(test::identify_file(path), before);
        }
    }
}

TEST_F(PrefsStoreTest, ALockAnotherCopyHoldsNeverMakesTheStartUpReadOrATryWait) {
    const std::string stored = R"({"automatic":true,"last_check":1,"pending":"0.1.0"})";
    write_text(file_, stored);
    {
        const auto other_copy = try_lock_file((folder_ / "updates.lock").string());
        ASSERT_TRUE(other_copy.ok());
        Result<LoadedPrefs, std::string> loaded = fail(std::string());
        // Empty means the lock was taken and no save was made; a Result inside means that one was
        // attempted, whether it worked or not.
        std::optional<Result<SavedPrefs, std::string>> tried;
        ASSERT_TRUE(test::returns_within(kPrefsDeadline, [&] {
            loaded = load_update_prefs(kProduct, "0.1.1");
            tried = try_save_update_prefs(kProduct, SetAutomaticChecks{false});
        }));
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // 0.1.0 is installed, but clearing it needs the lock. The load therefore leaves it out of
        // prefs and hands it back in clear_later, while the file still holds it.
        EXPECT_EQ(loaded->clear_later, std::optional<std::string>("0.1.0"));
        EXPECT_FALSE(loaded->installed);
        EXPECT_EQ(loaded->prefs, (Prefs{true, 1, std::nullopt}));
        EXPECT_FALSE(tried.has_value()) << "a try never waits for the lock";
        EXPECT_EQ(read_text(file_), stored);
    }
    // Free again: the try saves at once.
    const auto tried = try_save_update_prefs(kProduct, SetAutomaticChecks{false});
    ASSERT_TRUE(tried.has_value());
    ASSERT_TRUE(tried->ok());
    // pending is still 0.1.0: the earlier load changed only what it returned, and the try starts
    // from the file.
    EXPECT_EQ((*tried)->prefs, (Prefs{false, 1, std::string("0.1.0")}));
}

TEST_F(PrefsStoreTest, FailedWriteFlushOrRenameLeavesTheFileAndNoTemporary) {
    write_text(file_, R"({"automatic":true,"last_check":1,"pending":null})");
    const std::vector<FileOps> failing = test_support::failing_file_ops();  // write, flush, then a rename
    {
        ScopedFileOps scoped(failing[0]);
        const std::string error = save(SetAutomaticChecks{false}).error();
        // The temporary file lies in the same folder as updates.json, because a rename can replace
        // a file in one step only within one file system.
        const std::string start = "Input/output error at path \"" + folder_.string() + "/.tmp";
        EXPECT_EQ(error.substr(0, start.size()), start) << error;
        EXPECT_EQ(error.size(), start.size() + 7) << "six random characters and the closing quote: " << error;
    }
    {
        ScopedFileOps scoped(failing[1]);
        const std::string error = save(SetAutomaticChecks{false}).error();
        EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
    }
    {
        FileOps cross_device = system_file_ops();  // the rename that replaces, unlike failing[2]'s
        cross_device.rename = [](const char*, const char*) {
            errno = EXDEV;
            return -1;
        };
        ScopedFileOps scoped(cross_device);
        EXPECT_EQ(save(SetAutomaticChecks{false}).error(), "failed to persist temporary file: Invalid cross-device link");
    }
    // After three failed saves the old bytes are all there, and only the lock file has joined
    // them.
    EXPECT_EQ(read_text(file_), R"({"automatic":true,"last_check":1,"pending":null})");
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"updates.json", "updates.lock"}));
}

TEST_F(PrefsStoreTest, PathWithoutAFolderIsRefused) {
    // A bare file name has no parent, so it names no folder to hold the lock and the temporary
    // file.
    EXPECT_EQ(save_update_prefs_file("updates.json", SetAutomaticChecks{false}).error(), "Invalid update settings directory");
}

TEST_F(PrefsStoreTest, FolderThatCannotBeMadeGivesTheSystemsText) {
    write_text(root_ / "ostrel-software", "a file in the way");
    const std::string error = save(SetAutomaticChecks{false}).error();
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

// Two savers start together, each with its own change; without the lock one change would often be lost.
TEST_F(PrefsStoreTest, ConcurrentSavesFromThreadsKeepBothChanges) {
    for (int round = 0; round < 25; ++round) {
        write_text(file_, R"({"automatic":true,"last_check":0,"pending":null})");
        const std::string version = "1.0." + std::to_string(round);
        std::atomic<int> ready{0};
        // Both threads count themselves in and spin until the other has arrived, which gives their
        // saves the best chance to overlap.
        auto start_together = [&] {
            ready.fetch_add(1);
            while (ready.load() < 2) std::this_thread::yield();
        };
        std::thread first([&] {
            start_together();
            EXPECT_TRUE(save(SetAutomaticChecks{false}).ok());
        });
        std::thread second([&] {
            start_together();
            EXPECT_TRUE(save(SetPending{version}).ok());
        });
        first.join();
        second.join();
        // Whichever went first, the second save must have read the first one's result, so both
        // values are there.
        EXPECT_EQ(read_update_prefs(file_.string()).value(), (Prefs{false, 0, version})) << "round " << round;
    }
}

TEST_F(PrefsStoreTest, ConcurrentSavesFromProcessesKeepBothChanges) {
    for (int round = 0; round < 10; ++round) {
        write_text(file_, R"({"automatic":true,"last_check":0,"pending":null})");
        // The pipe holds the child back: it blocks in read until the parent writes a byte after
        // the fork.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit so that it does not run the test program's exit handlers or
        // flush its copied buffers. Its result travels as the exit status, since a failed
        // expectation in the child would not reach the parent.
        if (child == 0) {
            char start;
            (void)!::read(go[0], &start, 1);
            ::_exit(save(RecordCheck{false}, 4242).ok() ? 0 : 1);
        }
        ASSERT_EQ(::write(go[1], "x", 1), 1);
        EXPECT_TRUE(save(SetPending{"2.0.0"}).ok());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(go[0]);
        ::close(go[1]);
        // RecordCheck{false} is a manual check, so it proceeds and stores 4242 whatever the order
        // of the two saves.
        EXPECT_EQ(read_update_prefs(file_.string()).value(), (Prefs{true, 4242, "2.0.0"})) << "round " << round;
    }
}

}  // namespace
}  // namespace veltrane::update
