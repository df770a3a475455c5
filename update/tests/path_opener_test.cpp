#include "update/release/path_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/desktop/file_manager.h"
#include "platform/desktop/tests/private_session_bus.h"
#include "platform/process/child_process.h"
#include "update/tests/download_fixture.h"
#include "update/tests/environment.h"

namespace veltrane::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::file_text;

// The condition is tested before the clock, so one that already holds succeeds whatever the limit.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Owns org.freedesktop.FileManager1 on the session bus and records every ShowItems call; while `refuse` is
// set, it answers each with an error instead.
class StandInFileManager {
public:
    std::atomic<bool> refuse{false};

    StandInFileManager() {
        // sd_bus_open_user takes its address from the environment, so a private bus must be set up
        // first. The object is added before the name is requested, so a caller that finds the name
        // also finds ShowItems.
        if (sd_bus_open_user(&bus_) < 0 ||
            sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                     kVtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.FileManager1", 0) < 0)
            throw std::runtime_error("stand-in file manager cannot take its name");
        // From here until the join in the destructor the connection belongs to this thread alone,
        // since an sd_bus must not be used from two threads at once.
        thread_ = std::thread([this] {
            while (!stop_) {
                const int processed = sd_bus_process(bus_, nullptr);
                if (processed < 0) break;
                // Nothing is queued, so sleep until traffic comes or 20,000 microseconds pass; the
                // limit lets an idle loop see stop_ within about 20 ms.
                if (processed == 0) sd_bus_wait(bus_, 20'000);
            }
        });
    }
    ~StandInFileManager() {
        // The loop must have ended before the slot and connection it uses are released, and
        // destroying a thread that is still joinable would end the program.
        stop_ = true;
        thread_.join();
        sd_bus_slot_unref(slot_);
        sd_bus_flush_close_unref(bus_);
    }

    std::vector<std::vector<std::string>> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    static int show_items(sd_bus_message* message, void* user, sd_bus_error* error) {
        auto& self = *static_cast<StandInFileManager*>(user);
        char** uris = nullptr;
        const char* startup_id = nullptr;
        // read_strv gives the caller an allocated array of allocated strings, which are freed
        // below; startup_id points into the message and must not be freed.
        if (sd_bus_message_read_strv(message, &uris) < 0 || sd_bus_message_read(message, "s", &startup_id) < 0)
            return -EINVAL;
        std::vector<std::string> call;
        for (char** uri = uris; uri && *uri; ++uri) {
            call.emplace_back(*uri);
            free(*uri);
        }
        free(uris);
        {
            // Recorded before the reply goes out, so a caller that has its answer, even a refusal,
            // already finds the call in calls().
            std::lock_guard lock(self.mutex_);
            self.calls_.push_back(std::move(call));
        }
        if (self.refuse) return sd_bus_error_set(error, "org.freedesktop.DBus.Error.Failed", "No window today.");
        return sd_bus_reply_method_return(message, "");
    }

    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ShowItems", "as" "s", "", show_items, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };

    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::vector<std::string>> calls_;
    std::thread thread_;
};

// A delivered file behind a link, in a folder with a space, and a stand-in xdg-open first in PATH that
// records its arguments, one a line, and then lingers a moment.
class PathOpener : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/path opener-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = fs::canonical(pattern);
        fs::create_directories(folder_ / "updates" / "bin");
        file_ = folder_ / "updates" / "veltrane 1.2.3.AppImage";
        std::ofstream(file_) << "installer";
        fs::create_symlink(file_, folder_ / "link to installer");
        const fs::path xdg_open = folder_ / "updates" / "bin" / "xdg-open";
        // The arguments go to a .part file that is then renamed, so the record's existence means
        // it is complete. The closing sleep keeps the process alive long enough for a test to see
        // the thread that waits for it.
        std::ofstream(xdg_open) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record_.string() << ".part'\n"
                                << "mv '" << record_.string() << ".part' '" << record_.string() << "'\nsleep 1\n";
        fs::permissions(xdg_open, fs::perms::owner_all);
        saved_path_ = testing_environment::get("PATH");
        testing_environment::set("PATH", (folder_ / "updates" / "bin").string() + ":" + saved_path_.value_or(""));
        saved_address_ = testing_environment::get("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        testing_environment::set("PATH", saved_path_);
        testing_environment::set("DBUS_SESSION_BUS_ADDRESS", saved_address_);
        fs::remove_all(folder_);
    }

    // What the stand-in xdg-open was given, once it has run.
    std::string xdg_open_arguments() const {
        if (!wait_until([&] { return fs::exists(record_); })) return "(never ran)";
        return file_text(record_);
    }

    fs::path folder_;
    fs::path file_;
    fs::path record_ = fs::path("/tmp") / ("xdg-open-record-" + std::to_string(::getpid()));
    std::optional<std::string> saved_path_;
    std::optional<std::string> saved_address_;

public:
    ~PathOpener() override { fs::remove(record_); }
};

TEST_F(PathOpener, PathsThatAreNoFileAreRefusedByName) {
    const std::string missing = (folder_ / "updates" / "gone.AppImage").string();
    const auto gone = reveal_downloaded_installer(PathAction::reveal, missing);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().message(), "desktop delivery path does not exist: " + missing);
    const std::string folder = (folder_ / "updates").string();
    const auto not_file = reveal_downloaded_installer(PathAction::reveal, folder);
    ASSERT_FALSE(not_file.ok());
    EXPECT_EQ(not_file.error().message(), "desktop delivery path is not a file: " + folder);
    // The byte FF cannot occur in UTF-8, so the message carries U+FFFD, the bytes EF BF BD, in its
    // place.
    EXPECT_EQ((DeliveryError{DeliveryError::Kind::unresolved, PathAction::open, "/a\xff/b", "Permission denied"}
                   .message()),
              "could not resolve desktop delivery path /a\xEF\xBF\xBD/b: Permission denied");
}

TEST_F(PathOpener, WithoutAFileManagerXdgOpenGetsTheFolderOrTheFileByItsResolvedPath) {
    struct Case {
        const char* what;
        PathAction action;
        bool private_bus;  // else no session bus at all
        std::string argument;
    };
    // The link lies in folder_ but its target in updates, so getting updates as the argument shows
    // that the link was resolved before the parent folder was taken.
    const std::vector<Case> cases = {
        {"reveal, no bus", PathAction::reveal, false, (folder_ / "updates").string()},
        {"reveal, nobody owns the name", PathAction::reveal, true, (folder_ / "updates").string()},
        {"open", PathAction::open, false, file_.string()},
    };
    for (const Case& c : cases) {
        // A record left by the case before would end the wait at once with the wrong text.
        fs::remove(record_);
        testing_environment::set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_ / "no bus").string());
        std::optional<test::PrivateSessionBus> bus;
        if (c.private_bus) bus.emplace();
        const auto shown = reveal_downloaded_installer(c.action, (folder_ / "link to installer").string());
        ASSERT_TRUE(shown.ok()) << c.what << ": " << shown.error().message();
        EXPECT_EQ(xdg_open_arguments(), c.argument + "\n") << c.what;
    }
    // The worker waits for xdg-open under its name, which the system keeps to 15 bytes.
    EXPECT_TRUE(wait_until([] {
        for (const auto& task : fs::directory_iterator("/proc/self/task"))
            if (file_text(task.path() / "comm") == "desktop-path-op\n") return true;
        return false;
    }));
}

TEST_F(PathOpener, AFileManagerOnTheSessionBusShowsTheFileByItsUri) {
    test::PrivateSessionBus bus;
    StandInFileManager file_manager;
    std::vector<std::vector<std::string>> expected;
    for (const bool refuse : {false, true}) {
        file_manager.refuse = refuse;
        const auto shown = reveal_downloaded_installer(PathAction::reveal, (folder_ / "link to installer").string());
        // Calls add up over both rounds: one entry after the first, two after the refused second.
        expected.push_back({file_uri(file_.string())});
        EXPECT_EQ(file_manager.calls(), expected);
        if (refuse) {
            ASSERT_FALSE(shown.ok());
            EXPECT_EQ(shown.error().message(),
                      "could not reveal desktop delivery " + file_.string() + ": No window today.");
        } else {
            EXPECT_TRUE(shown.ok()) << shown.error().message();
        }
    }
    EXPECT_FALSE(fs::exists(record_));  // xdg-open never ran
    // The ü becomes its two UTF-8 bytes C3 BC; %, # and ? are escaped because they have a meaning
    // in a URI.
    EXPECT_EQ(file_uri("/tmp/a b/ü%#?.AppImage"), "file:///tmp/a%20b/%C3%BC%25%23%3F.AppImage");
}

TEST_F(PathOpener, AnOpenerThatCannotStartNamesTheActionTheResolvedPathAndTheSystemsText) {
    testing_environment::set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_ / "no bus").string());
    testing_environment::set("PATH", (folder_ / "updates").string());  // no xdg-open anywhere
    const auto shown = reveal_downloaded_installer(PathAction::reveal, (folder_ / "link to installer").string());
    ASSERT_FALSE(shown.ok());
    // The error names the file, although a reveal would have given xdg-open its folder.
    EXPECT_EQ(shown.error().message(),
              "could not reveal desktop delivery " + file_.string() + ": No such file or directory");
}

}  // namespace
}  // namespace veltrane::update
