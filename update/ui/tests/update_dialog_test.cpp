#include "update/ui/update_dialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "platform/files/lock_file.h"
#include "toolkit/testing/harness.h"
#include "update/ui/tests/dialog_fixture.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/files/cache_dir.h"
#include "update/prefs/prefs_store.h"
#include "engine/bundle/sha256.h"
#include "update/tests/environment.h"
#include "update/tests/test_certificates.h"
#include "update/tests/test_https_server.h"
#include "update/ui/update_workers.h"

namespace veltrane::update {
namespace {

namespace fs = std::filesystem;
using toolkit::testing::FrameResult;
using toolkit::testing::Harness;

// Where the fake clock starts, in seconds. Tests write last_check relative to it: kNow means a
// check was just made, so no automatic one starts, while 0 lies far enough back for one to be due.
constexpr std::uint64_t kNow = 1'800'000'000;

// The galley's rectangle is relative to the text's position, and its minimum need not be zero, so
// both corners count. With pos (100, 50) and a rectangle from (0, 0) to (40, 16) the centre is
// (120, 58).
toolkit::Vec2 centre_of(const toolkit::TextShape& text) {
    const toolkit::Rect& rect = text.galley->rect;
    return {text.pos.x + (rect.min.x + rect.max.x) / 2, text.pos.y + (rect.min.y + rect.max.y) / 2};
}

// A private configuration and cache folder, a fake clock, workers queued for the test to run, and a stand-in
// launcher and opener that record their calls.
class UpdateDialogRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal. The space in the name puts a space into each path below the folder as well.
        char pattern[] = "/tmp/update dialog-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Both variables are saved before they are replaced, so that TearDown can put them back
        // for later tests in the same process.
        saved_config_ = testing_environment::get("XDG_CONFIG_HOME");
        saved_cache_ = testing_environment::get("XDG_CACHE_HOME");
        testing_environment::set("XDG_CONFIG_HOME", (root_ / "config").string());
        testing_environment::set("XDG_CACHE_HOME", (root_ / "cache").string());
        services_.service.service_origin = "https://127.0.0.1:9";  // never reached: the workers here are stand-ins
        services_.clock = [this] { return now_.load(); };
        // Stands in for starting a thread: an empty result means the job was accepted, a string is
        // the reason it was not. A refused job is not queued, so run_jobs won't run it later.
        services_.start_worker = [this](std::function<void()> job) -> std::optional<std::string> {
            if (refuse_threads_) return "Resource temporarily unavailable";
            jobs_.push_back(std::move(job));
            return std::nullopt;
        };
        // The path is recorded before the error is returned, so launched_ also counts attempts
        // that fail.
        services_.launch = [this](const std::string& path, const Download&) -> Result<void, std::string> {
            launched_.push_back(path);
            if (launch_error_) return fail(*launch_error_);
            return {};
        };
        // Like launch, it records first and fails afterwards. The dialog calls it during the frame
        // of the click, so its effect shows without run_jobs.
        services_.reveal = [this](const std::string& path) -> Result<void, std::string> {
            revealed_.push_back(path);
            if (reveal_error_) return fail(*reveal_error_);
            return {};
        };
    }
    void TearDown() override {
        testing_environment::set("XDG_CONFIG_HOME", saved_config_);
        testing_environment::set("XDG_CACHE_HOME", saved_cache_);
        fs::remove_all(root_);
    }

    // Has to be the same path the dialog derives from XDG_CONFIG_HOME; otherwise the tests would
    // write one file and the dialog would read another.
    fs::path prefs_file() const { return root_ / "config" / "ostrel-software" / "veltrane" / "updates.json"; }
    void write_prefs(const std::string& json) {
        fs::create_directories(prefs_file().parent_path());
        // The temporary stream truncates the old file and closes at the end of this statement, so
        // the whole text is written before the next frame reads it.
        std::ofstream(prefs_file()) << json;
    }
    // Reads the disk and not the state's copy, so a test can tell a saved change from one held
    // only in memory. The result is dereferenced unchecked: call it only while the file exists and
    // parses.
    Prefs stored_prefs() const { return *read_update_prefs(prefs_file().string()); }

    // One pass of the dialog with the given input. The version is that of the running program;
    // comparing it with the pending version decides whether an update counts as installed or
    // unfinished.
    FrameResult frame(std::vector<toolkit::Event> events = {}, std::string_view version = "0.1.1") {
        return harness_.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            update_dialog(ctx, "veltrane", version, services_);
        });
    }
    // Frames until the window's entrance has ended.
    FrameResult settle() {
        // The clock of the harness moves here, not now_, so an animation can end without an
        // automatic check falling due. The second frame is the one whose shapes are returned.
        harness_.advance(1.0);
        frame();
        return frame();
    }
    // Looks the state up in the harness's context, so a frame must have run first. Callers that
    // keep a pointer into the status rely on that context keeping the state alive, and on no later
    // frame or job replacing the status.
    std::shared_ptr<UpdaterState> state() { return find_updater_state(harness_.context()); }
    // Returns a copy made under the mutex, so the caller can compare it after the lock is gone.
    UpdateStatus status() {
        std::lock_guard lock(state()->mutex);
        return state()->status;
    }
    bool open() {
        std::lock_guard lock(state()->mutex);
        return state()->open;
    }
    // Puts the dialog straight into a status without the steps that lead there. No worker stands
    // behind it: a Downloading set this way makes no progress and finishes nothing.
    void set_status(UpdateStatus status, bool open) {
        std::lock_guard lock(state()->mutex);
        state()->status = std::move(status);
        state()->open = open;
    }
    // Runs the jobs in the order they were queued, on the calling thread. A job that needs a lock
    // held by the test would therefore block it.
    void run_jobs() {
        std::vector<std::function<void()>> jobs;
        // Swapping first keeps the loop's vector unchanged if a job queues another one; that one
        // waits for the next call.
        jobs.swap(jobs_);
        for (auto& job : jobs) job();
    }

    static bool shows(const FrameResult& result, const std::string& text) { return testing::painted(result, text); }
    // Clicks the centre of the painted text, as a person clicks a button's label.
    FrameResult click_text(const std::string& label) {
        // The position must come from a settled window, since a label found during the entrance
        // could have moved by the time of the click.
        const FrameResult shown = settle();
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(shown))) {
            // The whole text has to match, so "Check for updates" does not hit "Automatically
            // check for updates". The first match is clicked.
            if (text.galley->job.text != label) continue;
            const toolkit::Vec2 centre = centre_of(text);
            return frame(toolkit::testing::click(centre));
        }
        // A failure that does not end the test: the click is skipped and the checks that follow
        // still report what they see.
        ADD_FAILURE() << "no text \"" << label << "\" painted";
        return shown;
    }

    // Where a click flips "Automatically check for updates", once the window has settled.
    std::optional<toolkit::Vec2> automatic_switch() {
        const FrameResult shown = settle();
        std::optional<toolkit::Vec2> label;
        float right = 0.0f;
        for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(shown))) {
            if (text.galley->job.text == "Automatically check for updates") label = centre_of(text);
            if (text.galley->job.text == "Check for updates") right = text.pos.x + text.galley->rect.max.x;
        }
        // The switch ends the row at the body's right edge, where the footer's right-most button ends too.
        if (!label) return std::nullopt;
        // Four units inside the edge lands on the switch: with the button text ending at 380, the
        // click goes to 376.
        return toolkit::Vec2{right - 4.0f, label->y};
    }

    Harness harness_;
    UpdateServices services_;
    std::atomic<std::uint64_t> now_{kNow};
    // Jobs accepted by start_worker and not yet run. Its size tells how much background work the
    // dialog has asked for since the last run_jobs.
    std::vector<std::function<void()>> jobs_;
    bool refuse_threads_ = false;
    std::optional<std::string> launch_error_;
    std::optional<std::string> reveal_error_;
    std::vector<std::string> launched_;
    std::vector<std::string> revealed_;
    fs::path root_;
    std::optional<std::string> saved_config_;
    std::optional<std::string> saved_cache_;
};


// With no settings file the automatic check is on and due. Only the job is queued here; it never
// runs, so the status rests on Checking and the second frame can show that it blocks another
// check.
TEST_F(UpdateDialogRun, FirstRunStartsAnAutomaticCheckWithTheWindowHidden) {
    const FrameResult first = frame();
    EXPECT_EQ(status(), UpdateStatus{Checking{}});
    EXPECT_FALSE(open());
    EXPECT_EQ(jobs_.size(), 1u);
    EXPECT_FALSE(shows(first, "Software Update"));
    frame();
    EXPECT_EQ(jobs_.size(), 1u) << "no second check while one runs";
}

TEST_F(UpdateDialogRun, ACheckWithinADayWaitsAndAsksForARepaintWhenDue) {
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow - 600) + R"(,"pending":null})");
    const FrameResult result = frame();
    EXPECT_EQ(status(), UpdateStatus{Idle{}});
    EXPECT_TRUE(jobs_.empty());
    // The last check was 600 seconds ago, so the interval less 600 seconds remains. The lower
    // bound leaves 100 seconds of slack, enough to tell a wake-up at the due time from one that
    // comes far too early.
    EXPECT_LE(result.repaint_delay, std::chrono::seconds(kAutomaticCheckInterval - 600));
    EXPECT_GT(result.repaint_delay, std::chrono::seconds(kAutomaticCheckInterval - 700));
    // Exactly one interval after last_check, which pins the boundary: the check is due when the
    // interval is reached, not only once it is exceeded.
    now_ = kNow - 600 + kAutomaticCheckInterval;
    frame();
    EXPECT_EQ(jobs_.size(), 1u) << "a day after the last check";
}

TEST_F(UpdateDialogRun, AnotherCopysRecentCheckSendsTheCheckBackToIdleWithoutARequest) {
    frame();  // no file: the check is due in memory
    // Written after the first frame has loaded its settings, so the state still believes a check
    // is due. The job has to read the file again to notice the newer time.
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow - 60) + R"(,"pending":null})");
    run_jobs();  // record_check refuses before any request (the service origin is unreachable)
    EXPECT_EQ(status(), UpdateStatus{Idle{}});
    // The newer time is taken into memory too; without it the next frame would find the check due
    // again and queue another job.
    EXPECT_EQ(state()->prefs.last_check, kNow - 60);
}

TEST_F(UpdateDialogRun, OutcomesFoldBackAsTheStateTableSays) {
    struct Case {
        const char* name;
        bool automatic_check;
        bool automatic_on;
        CheckOutcome outcome;
        UpdateStatus expected;
        bool opens;
    };
    // The window opens by itself in one combination only: an automatic check, the automatic
    // setting still on, and a release found. Each other row changes one of these conditions and
    // still expects its status to be stored.
    const Case cases[] = {
        {"automatic check finds a release", true, true, UpdateStatus{Available{testing::offered_release()}}, Available{testing::offered_release()}, true},
        {"automatic switched off meanwhile", true, false, UpdateStatus{Available{testing::offered_release()}}, Available{testing::offered_release()}, false},
        {"manual check finds a release", false, true, UpdateStatus{Available{testing::offered_release()}}, Available{testing::offered_release()}, false},
        {"no newer release", true, true, UpdateStatus{UpToDate{}}, UpToDate{}, false},
        {"an error", true, true, OutcomeError{"The server answered with HTTP status 503."},
         Failed{"The server answered with HTTP status 503."}, false},
    };
    // last_check equals the clock, so the first frame creates the state without starting a check
    // of its own.
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Checking with the window closed, so neither the status nor an open
        // window carries over from the case before.
        set_status(Checking{}, false);
        state()->prefs.automatic = c.automatic_on;
        apply_check_outcome(*state(), c.outcome, c.automatic_check);
        EXPECT_EQ(status(), c.expected);
        EXPECT_EQ(open(), c.opens);
    }
}

TEST_F(UpdateDialogRun, UpToDateClearsAPendingVersion) {
    // 0.3.0 differs from the running 0.1.1, so the pending entry survives the first frame and is
    // still there for the outcome to clear.
    write_prefs(R"({"automatic":false,"last_check":0,"pending":"0.3.0"})");
    frame();
    set_status(Checking{}, true);
    apply_check_outcome(*state(), UpdateStatus{UpToDate{}}, false);
    EXPECT_EQ(stored_prefs().pending, std::nullopt);
    EXPECT_EQ(state()->prefs.pending, std::nullopt);
}

TEST_F(UpdateDialogRun, AnUnfinishedUpdateOpensTheWindowAndClosingItClearsPending) {
    // last_check 0 makes a check due as well, so this also settles which comes first: the
    // unfinished update holds the check back until the window is closed.
    write_prefs(R"({"automatic":true,"last_check":0,"pending":"0.2.0"})");
    frame();
    EXPECT_EQ(status(), UpdateStatus{Incomplete{}});
    EXPECT_TRUE(open());
    EXPECT_TRUE(jobs_.empty()) << "no daily check while the window asks about the unfinished update";
    EXPECT_TRUE(shows(settle(), "Update did not complete"));
    frame({toolkit::testing::press(toolkit::Key::Escape)});
    EXPECT_FALSE(open());
    EXPECT_EQ(status(), UpdateStatus{Idle{}});
    EXPECT_EQ(stored_prefs().pending, std::nullopt);
    // Closing took one frame and the check starts in the next, when the status is Idle and nothing
    // is pending.
    frame();
    EXPECT_EQ(status(), UpdateStatus{Checking{}}) << "the daily check may start now";
}

TEST_F(UpdateDialogRun, AnInstalledPendingVersionRemovesItsCachedInstaller) {
    // Pending equals the version that frame() passes, which is how the dialog knows that the
    // update has arrived.
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":"0.1.1"})");
    const fs::path cached = fs::path(*update_cache_dir("veltrane")) / "veltrane-0.1.1-linux-x64.AppImage";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached) << "old installer";
    // One frame does it all, without run_jobs: the lock is free, so the clearing and the removal
    // of the installer need no worker.
    frame();
    EXPECT_FALSE(fs::exists(cached));
    EXPECT_EQ(status(), UpdateStatus{Idle{}});
    EXPECT_FALSE(open());
    EXPECT_EQ(stored_prefs().pending, std::nullopt);
}

TEST_F(UpdateDialogRun, ADamagedFileFailsTheRunWithoutChecksOrWindow) {
    // The text breaks off inside a value, so parsing fails on its first line, and the failure text
    // has to name that line.
    write_prefs("{\"automatic\":tru");
    frame();
    const auto* failed = std::get_if<Failed>(&std::as_const(state()->status));
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->text.find("line 1"), std::string::npos) << failed->text;
    // Off in memory, whatever the file may have meant. That keeps the loop below from starting a
    // check although each pass moves the clock on by a full interval.
    EXPECT_FALSE(state()->prefs.automatic);
    for (int day = 1; day <= 3; ++day) {
        now_ = kNow + day * kAutomaticCheckInterval;
        EXPECT_FALSE(shows(frame(), "Software Update"));
    }
    EXPECT_TRUE(jobs_.empty());
}

TEST_F(UpdateDialogRun, TheSwitchIsSavedAndAFailedSaveShowsAsFailed) {
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    set_status(UpToDate{}, true);
    // The point is used for both clicks. It stays valid because the status is UpToDate each time,
    // so the window has the same layout.
    const std::optional<toolkit::Vec2> toggle = automatic_switch();
    ASSERT_TRUE(toggle.has_value());
    frame(toolkit::testing::click(*toggle));
    EXPECT_FALSE(stored_prefs().automatic);
    EXPECT_FALSE(state()->prefs.automatic);
    EXPECT_EQ(status(), UpdateStatus{UpToDate{}});

    write_prefs("[1,");  // damaged after the start: the next save fails with the reader's text
    // The save rereads the file before writing, so damage done since the start is met here and
    // ends in Failed instead of being overwritten.
    settle();
    frame(toolkit::testing::click(*toggle));
    const auto* failed = std::get_if<Failed>(&std::as_const(state()->status));
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->text.empty());
}

TEST_F(UpdateDialogRun, ALockAnotherCopyHoldsNeverStopsTheUiThread) {
    // Installed since the last run, while another copy holds the settings lock.
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":"0.1.1"})");
    const fs::path cached = fs::path(*update_cache_dir("veltrane")) / "veltrane-0.1.1-linux-x64.AppImage";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached) << "old installer";
    // An optional, so that the lock can be released in the middle of the test by reset().
    std::optional<ExclusiveLockFile> other_copy;
    other_copy.emplace(std::move(try_lock_file((prefs_file().parent_path() / "updates.lock").string()).value()));

    frame();  // a wait for the lock here would hang the test
    EXPECT_EQ(status(), UpdateStatus{Idle{}});
    EXPECT_FALSE(open());
    ASSERT_EQ(jobs_.size(), 1u) << "the clearing waits for the lock on a worker";

    // The switch too: tried at once, then left to a worker.
    set_status(UpToDate{}, true);
    const std::optional<toolkit::Vec2> toggle = automatic_switch();
    ASSERT_TRUE(toggle.has_value());
    frame(toolkit::testing::click(*toggle));  // a wait for the lock here would hang the test
    // The clearing from the first frame and the switch. The frames in between must not queue the
    // clearing again, although the pending entry is still in the file.
    ASSERT_EQ(jobs_.size(), 2u);
    EXPECT_TRUE(stored_prefs().automatic) << "nothing saved while the other copy holds the lock";

    // The release has to come before run_jobs: the jobs run on this thread and would wait for a
    // lock that it holds itself.
    other_copy.reset();
    run_jobs();
    // Both jobs have to survive each other: automatic is false from the switch, pending is empty
    // from the clearing, and last_check is untouched. A job that wrote back an older copy of the
    // settings would undo the other's change.
    EXPECT_EQ(stored_prefs(), (Prefs{false, kNow, std::nullopt}));
    EXPECT_FALSE(fs::exists(cached)) << "the installed version's installer goes once it is cleared";
    EXPECT_FALSE(state()->prefs.automatic);
    EXPECT_EQ(state()->prefs.pending, std::nullopt);
}

TEST_F(UpdateDialogRun, CancelDownloadAsksTheRunningDownloadToStop) {
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    set_status(Downloading{1000, 200'000}, true);
    EXPECT_FALSE(state()->cancel_download.load());
    // The click only raises the flag. Stopping and changing the status is left to the download,
    // which does not exist here.
    click_text("Cancel download");
    EXPECT_TRUE(state()->cancel_download.load());
}

TEST_F(UpdateDialogRun, AWorkerThatCannotStartShowsTheSystemsText) {
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    // Set after the first frame, so that the refusal meets the click and not the start of the
    // dialog.
    refuse_threads_ = true;
    set_status(Idle{}, true);
    click_text("Check for updates");
    EXPECT_EQ(status(), UpdateStatus{Failed{"Resource temporarily unavailable"}});
    EXPECT_TRUE(shows(settle(), "Resource temporarily unavailable")) << "the program goes on and says why";
}

TEST_F(UpdateDialogRun, ARevealOrHandOffFailureStaysReadyWithItsText) {
    write_prefs(R"({"automatic":true,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    const std::string path = (root_ / "gone.AppImage").string();
    set_status(Ready{testing::offered_release(), path, std::nullopt}, true);
    EXPECT_FALSE(shows(settle(), "Update did not complete")) << "no callout without an error";
    reveal_error_ = "desktop delivery path does not exist: " + path;
    click_text("Show downloaded installer");
    EXPECT_EQ(revealed_, std::vector<std::string>{path});
    // A failed reveal keeps the release and the path and only fills in the error, so the user can
    // try again without another download.
    EXPECT_EQ(status(), (UpdateStatus{Ready{testing::offered_release(), path, *reveal_error_}}));
    const FrameResult with_error = settle();
    EXPECT_TRUE(shows(with_error, "Update did not complete"));
    EXPECT_TRUE(shows(with_error, *reveal_error_));

    launch_error_ = "The saved installer failed verification.";
    click_text("Install update");
    // The hand-off is a job, unlike the reveal: the click shows Installing, and the launcher is
    // not called until run_jobs.
    EXPECT_EQ(status(), UpdateStatus{Installing{}});
    run_jobs();
    EXPECT_EQ(launched_, std::vector<std::string>{path}) << "the same record and path";
    // The launch error replaces the reveal error that was there before.
    EXPECT_EQ(status(), (UpdateStatus{Ready{testing::offered_release(), path, *launch_error_}}));
    EXPECT_EQ(stored_prefs().pending, std::nullopt) << "pending cleared after the failed hand-off";

    launch_error_.reset();
    click_text("Install update");
    run_jobs();
    EXPECT_EQ(status(), UpdateStatus{Done{}});
    // After a successful hand-off pending keeps the offered version, so the next start can tell
    // whether the update was installed.
    EXPECT_EQ(stored_prefs().pending, "0.2.0");
}

TEST(UpdateWorkers, ADetachedWorkerRunsItsJobOnAThreadOfItsOwn) {
    // std::function needs a copyable callable and a promise can only be moved, hence the shared
    // pointer. It also keeps the promise alive if the wait below gives up before the worker has
    // run.
    auto ran_on = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> done = ran_on->get_future();
    EXPECT_EQ(start_detached_worker([ran_on] { ran_on->set_value(std::this_thread::get_id()); }), std::nullopt);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
}

// The whole way with a local HTTPS server serving the feed and the installer, and a recording launcher.
class UpdateDialogEndToEnd : public UpdateDialogRun {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
            testing_environment::set(name, std::nullopt);
        testing_environment::set("NO_PROXY", "127.0.0.1");
        // Made once and shared by the suite's tests; TearDownTestSuite deletes it.
        certificates_ = new testing::TestCertificates();
    }
    static void TearDownTestSuite() {
        delete certificates_;
        certificates_ = nullptr;
    }

    static testing::TestCertificates* certificates_;
};

testing::TestCertificates* UpdateDialogEndToEnd::certificates_ = nullptr;

TEST_F(UpdateDialogEndToEnd, CheckDownloadAndHandOverThenTheNextStartRestsOnIdle) {
    testing::TestHttpsServer server(certificates_->trusted_server());
    // 200,000 bytes, matching the size in the feed below. The digest is computed from the same
    // string, so the download passes both checks.
    const std::string installer(200'000, 'x');
    const std::string file_name = "veltrane-0.2.0-linux-x64.AppImage";
    const std::string url = server.origin() + "/downloads/veltrane/" + file_name;
    testing::ScriptedResponse feed;
    feed.headers = {{"content-type", "application/json"}};
    feed.body = R"({"product":"veltrane","currentVersion":"0.1.1","latestVersion":"0.2.0","channel":"stable",)"
                R"("updateAvailable":true,"download":{"version":"0.2.0","fileName":")" + file_name +
                R"(","size":200000,"sha256":")" + sha256_hex(installer) + R"(","url":")" + url +
                R"(","platform":"linux-x64","arch":"x86_64","kind":"appimage"}})";
    server.respond("/api/products/veltrane/updates/latest", feed);
    testing::ScriptedResponse body;
    body.body = installer;
    server.respond("/downloads/veltrane/" + file_name, body);
    services_.service.service_origin = server.origin();
    services_.service.download_origin = server.origin();
    // Makes the client accept the certificate of the local server, which the test's own authority
    // has issued.
    services_.service.client.test_ca_file = certificates_->trusted_ca_file();

    // Automatic is off, so the only check is the one the test clicks for.
    write_prefs(R"({"automatic":false,"last_check":)" + std::to_string(kNow) + R"(,"pending":null})");
    frame();
    set_status(Idle{}, true);  // the window as the user sees it
    click_text("Check for updates");
    EXPECT_EQ(status(), UpdateStatus{Checking{}});
    run_jobs();
    const auto* available = std::get_if<Available>(&std::as_const(state()->status));
    ASSERT_NE(available, nullptr) << "feed read";
    EXPECT_EQ(available->record.url, url);

    click_text("Download update");
    // The total comes from the release record, so it is known before the job has fetched a byte.
    EXPECT_EQ(status(), (UpdateStatus{Downloading{0, 200'000}}));
    run_jobs();
    const auto* ready = std::get_if<Ready>(&std::as_const(state()->status));
    ASSERT_NE(ready, nullptr);
    const fs::path cached = fs::path(*update_cache_dir("veltrane")) / file_name;
    EXPECT_EQ(fs::path(ready->installer_path), cached);
    EXPECT_EQ(fs::file_size(cached), installer.size());

    click_text("Install update");
    run_jobs();
    EXPECT_EQ(status(), UpdateStatus{Done{}});
    EXPECT_EQ(launched_, std::vector<std::string>{cached.string()});
    EXPECT_EQ(stored_prefs().pending, "0.2.0");
    EXPECT_TRUE(shows(settle(), "Update ready. Save your work, quit the app normally, then reopen it."));

    // A new harness has a new context and so a new updater state. Only the settings file and the
    // cache folder carry over, as they do between two runs of the program.
    Harness next_start;  // the program started again, now at 0.2.0
    // Pending is 0.2.0 and so is the running version: the update counts as installed, the cached
    // installer goes and the window stays closed.
    next_start.run([&](toolkit::Context& ctx) { update_dialog(ctx, "veltrane", "0.2.0", services_); });
    const auto next = find_updater_state(next_start.context());
    EXPECT_EQ(next->status, UpdateStatus{Idle{}});
    EXPECT_FALSE(next->open);
    EXPECT_FALSE(fs::exists(cached));
    EXPECT_EQ(stored_prefs().pending, std::nullopt);
}

}  // namespace
}  // namespace veltrane::update
